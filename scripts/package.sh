#!/bin/sh
# Packs the portable folder into varnock-<version>-linux-<arch>.tar.gz in the
# build folder, with a start script, and tries the unpacked copy once.
# Usage: scripts/package.sh BUILD_FOLDER
set -eu
build="${1:?usage: scripts/package.sh BUILD_FOLDER}"
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Varnock VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }
name="varnock-$version"
archive="$build/$name-linux-$(uname -m).tar.gz"
for program in varnock varnock-cli; do
  [ -x "$build/bin/$program" ] || { echo "package: $build/bin/$program is not built" >&2; exit 1; }
done

# What the programs need beyond a plain Debian 12: its Qt 6, a monospace
# font with the box-drawing glyphs, and the VGA text font the pictures are
# drawn with.
debian_packages="libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-dejavu-core console-setup-linux"

stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/$name/Output"
# From the sources, not from build/dist: a run there leaves settings, saved
# notes and projects behind that are nobody else's business.
for program in varnock varnock-cli; do
  cp "$build/bin/$program" "$stage/$name/"
  strip --strip-unneeded "$stage/$name/$program"
done
cp -R "$root/assets/Data" "$root/assets/Templates" "$root/assets/Projects" "$stage/$name/"

sed "s|@DEBIAN_PACKAGES@|$debian_packages|" "$root/scripts/start-varnock.sh" > "$stage/$name/start-varnock.sh"
# The desktop entry, the .vkp file type and the icon, laid out as they go
# below the user's data folder (start-varnock.sh --install-desktop-entry).
"$root/scripts/desktop-files.sh" "$root" "$stage/$name/share"
chmod 755 "$stage/$name/start-varnock.sh"

cat > "$stage/$name/README.txt" <<TEXT
Varnock $version for Linux x86-64 (Debian 12)

Install what it needs once:
  sudo apt install $debian_packages

Unpack this folder anywhere you may write (it keeps varnock.ini beside the
programs) and start the window with ./start-varnock.sh, or the command line
with ./start-varnock.sh cli --help (or run ./varnock and ./varnock-cli
directly).

  varnock, varnock-cli   the window and the command line
  Data/                  pick lists, team info, greetings, installation notes
  Templates/             the NFO and DIZ templates
  Output/, Projects/     where notes and projects go by default
  share/                 the menu entry, icon and .vkp file type

To have Varnock in the desktop's menu and open .vkp files from the file
manager, run ./start-varnock.sh --install-desktop-entry once (it writes only
to your own ~/.local/share, pointing at this folder);
./start-varnock.sh --remove-desktop-entry takes it away again. Run it again
after moving the folder.
TEXT

rm -f "$archive"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner -czf "$archive" "$name"

# The unpacked copy must run on its own: the command line renders the sample
# project with pictures, and the window comes up and stays up.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
tar -C "$check" -xzf "$archive"
"$check/$name/start-varnock.sh" cli render --project "$check/$name/Projects/sample.vkp" \
  --out "$check/$name/Output" --png >/dev/null
[ -s "$check/$name/Output/file_id.diz.png" ] || { echo "package: the unpacked varnock-cli wrote no picture" >&2; exit 1; }
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$check/$name/start-varnock.sh" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "package: the unpacked window ended with status $status" >&2; exit 1; }
echo "Packed $archive ($(du -k "$archive" | cut -f1) KiB)"
