#!/bin/sh
# Builds the Debian package build/varnock_<version>-1_<arch>.deb from the
# built programs and the shipped files: the programs in /usr/bin, Data,
# Templates and the sample project in /usr/share/varnock, the desktop entry,
# icons, .vkp file type, man pages and bash completion. The libraries it
# needs come from the programs (dpkg-shlibdeps); the fonts it reads at run
# time are named, never copied.
# Usage: scripts/deb.sh BUILD_FOLDER
set -eu
build="${1:?usage: scripts/deb.sh BUILD_FOLDER}"
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Varnock VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "deb: no version in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
revision="$version-1"
deb="$build/varnock_${revision}_$arch.deb"
for program in varnock varnock-cli; do
  [ -x "$build/bin/$program" ] || { echo "deb: $build/bin/$program is not built" >&2; exit 1; }
done

work="$build/deb"
stage="$work/varnock"
rm -rf "$work"
mkdir -p "$stage/DEBIAN" "$stage/usr/bin" "$stage/usr/share/varnock" "$stage/usr/share/doc/varnock" \
  "$stage/usr/share/man/man1" "$stage/usr/share/bash-completion/completions"

for program in varnock varnock-cli; do
  install -m 755 "$build/bin/$program" "$stage/usr/bin/$program"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/$program"
done
cp -R "$root/assets/Data" "$root/assets/Templates" "$root/assets/Projects" "$stage/usr/share/varnock/"

# The entry, file type and icons as the portable folder lays them out, and
# the icon drawn at the sizes menus and file managers ask for.
"$root/scripts/desktop-files.sh" "$root" "$stage/usr/share"
for size in 16 22 24 32 48 64 128; do
  mkdir -p "$stage/usr/share/icons/hicolor/${size}x$size/apps"
  rsvg-convert -w "$size" -h "$size" -o "$stage/usr/share/icons/hicolor/${size}x$size/apps/varnock.png" \
    "$root/assets/icons/varnock.svg"
done
install -m 644 "$root/assets/completion/varnock-cli" "$stage/usr/share/bash-completion/completions/varnock-cli"

# The man pages from the programs' own --help and --version, run from the
# staged layout so they describe the installed program; the lines naming
# this copy's folders are the staging folder's, and go.
export HOME="$work/home" XDG_CONFIG_HOME="" XDG_DATA_HOME=""
for program in varnock varnock-cli; do
  case $program in
    varnock) summary="write NFO and file_id.diz release notes and pack releases, in a window" ;;
    varnock-cli) summary="render, save and pack release notes, and draw NFO files, without a window" ;;
  esac
  help2man --no-info --section=1 --source="Varnock $version" --manual="User Commands" --name="$summary" \
    --output="$work/$program.1" "$stage/usr/bin/$program"
  sed "/^This copy's /d" "$work/$program.1" | gzip -9n > "$stage/usr/share/man/man1/$program.1.gz"
done

gzip -9n > "$stage/usr/share/doc/varnock/changelog.Debian.gz" <<TEXT
varnock ($revision) unstable; urgency=medium

  * Varnock $version packaged for Debian.

 -- Varnock developers <varnock@example.org>  $(date -R -d "@$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)")
TEXT
cat > "$stage/usr/share/doc/varnock/copyright" <<'TEXT'
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Varnock

Files: *
Copyright: 2026 Varnock developers
License: Varnock
 Varnock and everything it ships (programs, templates, Data files, icons)
 are written by the Varnock developers and given to use as they are.
TEXT

# The libraries the programs link, as the system's packages name them.
mkdir -p "$work/debian"
: > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O -e"varnock/usr/bin/varnock" -e"varnock/usr/bin/varnock-cli" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "deb: dpkg-shlibdeps found no libraries" >&2; exit 1; }
# The window's platform plugins and SVG reader come with the libraries
# above; the fonts are read from the system's packages at run time.
depends="$shlibs, fonts-dejavu-core, console-setup-linux"

chmod -R u+rwX,go+rX,go-w "$stage"
find "$stage/usr" -type f ! -path '*/usr/bin/*' -exec chmod 644 {} +
installed_size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat > "$stage/DEBIAN/control" <<TEXT
Package: varnock
Version: $revision
Architecture: $arch
Maintainer: Varnock developers <varnock@example.org>
Installed-Size: $installed_size
Depends: $depends
Section: utils
Priority: optional
Description: release notes writer: NFO and file_id.diz from templates
 Varnock fills a release record (name, team, release type, date,
 description, installation notes) into two box-drawing text templates, an
 80-column NFO file and a short file_id.diz, shows both as editable
 previews, saves them and packs the release files into a ZIP archive named
 after the release. Records are kept in project files (.vkp).
 .
 The package holds the window (varnock) and the command line
 (varnock-cli), which renders, packs and draws NFO files as pictures
 without a display.
TEXT
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

rm -f "$deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "Built $deb"
