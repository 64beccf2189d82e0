#!/usr/bin/env bash
# Packs the Windows build into varnock-<version>-windows-x86_64.zip in the
# Linux build folder, with our own varnock-cli, and checks it with unzip -t.
# The package holds the window, varnock.exe, and the command line,
# varnock-cli.exe.
# Usage: scripts/package-windows.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
winbuild=${1:?usage: scripts/package-windows.sh WINDOWS_BUILD LINUX_BUILD}
build=${2:?usage: scripts/package-windows.sh WINDOWS_BUILD LINUX_BUILD}
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Varnock VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package-windows: no version in CMakeLists.txt" >&2; exit 1; }
name="varnock-$version-windows-x86_64"
archive=$(cd "$build" && pwd)/$name.zip
exe="$winbuild/bin/varnock-cli.exe"
gui="$winbuild/bin/varnock.exe"
cli=$(cd "$build" && pwd)/bin/varnock-cli
[ -f "$exe" ] || { echo "package-windows: $exe is not built (make windows)" >&2; exit 1; }
[ -f "$gui" ] || { echo "package-windows: $gui, the window, is not built (make windows)" >&2; exit 1; }
[ -x "$cli" ] || { echo "package-windows: $cli is not built (make build)" >&2; exit 1; }

# The programs may import the system's own DLLs only: no compiler runtime,
# threads or zlib DLL that a Windows machine lacks.
for program in "$gui" "$exe"; do
  imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  for dll in $imports; do
    case $dll in
      kernel32.dll | ntdll.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | ole32.dll | \
        oleaut32.dll | advapi32.dll | uxtheme.dll | msvcrt.dll | ws2_32.dll | api-ms-win-*) ;;
      *) echo "package-windows: $(basename "$program") imports $dll, which Windows does not have" >&2; exit 1 ;;
    esac
  done
done

stage=$(cd "$winbuild" && pwd)/package
rm -rf "$stage"
mkdir -p "$stage/$name/Output" "$stage/$name/Projects" "$stage/$name/Fonts"
# From the sources, not from the build's dist: a run there leaves settings,
# saved notes and projects behind that are nobody else's business.
x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/$name/varnock.exe" "$gui"
x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/$name/varnock-cli.exe" "$exe"
cp -R "$root/assets/Data" "$root/assets/Templates" "$stage/$name/"
cp -R "$root/assets/Projects/." "$stage/$name/Projects/"
# Windows has no copy of the picture fonts: they travel with their terms.
cp /usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
  "$stage/$name/Fonts/"
zcat /usr/share/doc/console-setup-linux/copyright.fonts.gz | sed 's/$/\r/' > "$stage/$name/Fonts/FullCyrSlav-VGA16.txt"
sed 's/$/\r/' /usr/share/doc/fonts-dejavu-core/copyright > "$stage/$name/Fonts/DejaVuSansMono.txt"

# Windows's editors want CR LF. The archive holds files only: a folder the
# README lists ships with a README.txt of its own.
sed "s/@VERSION@/$version/; s/\$/\r/" "$root/assets/windows/README.txt" > "$stage/$name/README.txt"
sed 's/$/\r/' "$root/assets/windows/Output.txt" > "$stage/$name/Output/README.txt"

rm -f "$archive"
(cd "$stage" && find "$name" -type f | LC_ALL=C sort > "$stage/files.txt")
mapfile -t files < "$stage/files.txt"
(cd "$stage" && "$cli" pack --archive "$archive" --base . --names utf8 "${files[@]}" >/dev/null)
unzip -tq "$archive"
# Every folder README.txt lists ("  Output\   ...") holds something in the
# archive, or unpacking would not make it.
entries=$(unzip -Z1 "$archive")
for folder in $(tr -d '\r' < "$stage/$name/README.txt" | sed -n 's/^  \([A-Za-z]*\)\\ .*/\1/p'); do
  grep -q "^$name/$folder/." <<< "$entries" ||
    { echo "package-windows: README.txt lists $folder\\, which $(basename "$archive") lacks" >&2; exit 1; }
done
echo "Packed $archive ($(du -k "$archive" | cut -f1) KiB, ${#files[@]} files)"
