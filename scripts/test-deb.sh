#!/bin/sh
# Checks the Debian package deb.sh built: its control fields and file list
# (dpkg-deb) and lintian, which change nothing. Then, unless --no-install
# is given, and only as root: installs it with apt-get, which CHANGES THIS
# MACHINE, uses both programs as the user nobody (and the window as root,
# which must write nothing under /usr), and removes it again, checking that
# nothing of it is left under /usr.
# Usage: scripts/test-deb.sh BUILD_FOLDER [--no-install]
set -eu
build="${1:?usage: scripts/test-deb.sh BUILD_FOLDER [--no-install]}"
install=yes
[ "${2:-}" = --no-install ] && install=no
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(Varnock VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb="$build/varnock_$version-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "test-deb: $deb is not built (make deb)" >&2; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnock ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version-1" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
depends=$(field Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 zlib1g fonts-dejavu-core \
  console-setup-linux; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$needed" ||
    fail "Depends lacks $needed: $depends"
done

# The file list: what must be there, all of it below /usr and root's, and
# nothing of the portable folder's start script or a run's leftovers.
list=$(dpkg-deb --contents "$deb")
paths=$(printf '%s\n' "$list" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/varnock /usr/bin/varnock-cli /usr/share/varnock/Data/TeamName.dat \
  /usr/share/varnock/Data/Installation.dat /usr/share/varnock/Templates/NFO/default.asc \
  /usr/share/varnock/Templates/DIZ/file_id.asc /usr/share/varnock/Projects/sample.vkp \
  /usr/share/applications/varnock.desktop /usr/share/mime/packages/varnock.xml \
  /usr/share/icons/hicolor/scalable/apps/varnock.svg /usr/share/icons/hicolor/16x16/apps/varnock.png \
  /usr/share/icons/hicolor/48x48/apps/varnock.png /usr/share/icons/hicolor/256x256/apps/varnock.png \
  /usr/share/man/man1/varnock.1.gz /usr/share/man/man1/varnock-cli.1.gz \
  /usr/share/bash-completion/completions/varnock-cli /usr/share/doc/varnock/copyright; do
  printf '%s\n' "$paths" | grep -qx "$path" || fail "the package lacks $path"
done
printf '%s\n' "$paths" | grep -v '^/usr/' | grep -v '^/$' | grep . && fail "files outside /usr"
printf '%s\n' "$paths" | grep -E 'start-varnock|varnock\.ini$|/Output/?$|/Fonts/' && fail "a portable-folder file"
printf '%s\n' "$list" | awk '$2 != "root/root" {print; bad=1} END {exit !bad}' && fail "files not root's"
for program in varnock varnock-cli; do
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/$program.1.gz" | gzip -d |
    grep -q "^\.TH \"*$(printf '%s' "$program" | tr a-z A-Z)" || fail "the man page of $program has no title"
done

# lintian: no error; its warnings are shown.
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

if [ "$install" = no ]; then
  [ "$failures" -eq 0 ] || { echo "test-deb: $failures failed" >&2; exit 1; }
  echo "test-deb: $deb checked (not installed)"
  exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "test-deb: installing needs root (or run it with --no-install)" >&2; exit 1; }
if dpkg-query -W -f='${Status}' varnock 2>/dev/null | grep -q "install ok installed"; then
  echo "test-deb: a varnock package is installed already; this test installs and removes its own" >&2
  exit 1
fi

echo "test-deb: THIS CHANGES THE MACHINE: installing $deb, then removing it"
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  if dpkg-query -W -f='${Status}' varnock 2>/dev/null | grep -q "install ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq varnock >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null || fail "apt-get install"
installed=$(dpkg-query -L varnock)

# As nobody, with a home of its own: the shipped sample renders into it,
# a template of the user's own replaces the shipped one, and release packs
# with the window's settings from ~/.config.
home="$work/home"
mkdir -p "$home/.local/share/varnock/Templates/NFO" "$home/.config/varnock"
printf 'Own template\r\n' > "$home/.local/share/varnock/Templates/NFO/default.asc"
printf '[Options]\r\nReleaseLowerCase=1\r\n' > "$home/.config/varnock/varnock.ini"
chown -R nobody "$home"
as_nobody() { runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@"; }
touch "$work/before"
sleep 1
as_nobody varnock-cli --version | grep -qx "varnock-cli $version" || fail "varnock-cli --version"
as_nobody varnock --version | grep -qx "varnock $version" || fail "varnock --version without a display"
as_nobody varnock-cli --help | grep -q "$home/.config/varnock/varnock.ini" || fail "--help names no settings"
as_nobody varnock-cli render --project /usr/share/varnock/Projects/sample.vkp --out "$home/notes" --png >/dev/null ||
  fail "render as nobody"
nfo=$(find "$home/notes" -name '*.nfo' | head -n 1)
[ -n "$nfo" ] && grep -q "Own template" "$nfo" || fail "render did not take the user's own NFO template"
[ -s "$home/notes/file_id.diz" ] && [ -s "$home/notes/file_id.diz.png" ] || fail "render wrote no DIZ or picture"
printf 'release file\n' > "$home/notes/app.exe"
chown nobody "$home/notes/app.exe"
as_nobody sh -c "cd '$home/notes' && varnock-cli release --project /usr/share/varnock/Projects/sample.vkp --out '$home/rel' app.exe" \
  >/dev/null || fail "release as nobody"
archive=$(find "$home/rel" -name '*.zip' | head -n 1)
[ -n "$archive" ] && [ "$(basename "$archive")" = "$(basename "$archive" | tr A-Z a-z)" ] ||
  fail "release took no archive, or not the lower-case name of the settings in ~/.config: $archive"

# The window from the desktop entry's Exec line, its %f a project, offscreen;
# it must come up and stay up.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/varnock.desktop)
command=$(printf '%s' "$exec_line" | sed 's|%f|/usr/share/varnock/Projects/sample.vkp|')
status=0
as_nobody QT_QPA_PLATFORM=offscreen timeout 4 $command >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the window from the desktop entry ended with status $status"
# Root's window writes nothing under /usr either.
status=0
env HOME="$work/roothome" QT_QPA_PLATFORM=offscreen timeout 4 varnock >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "root's window ended with status $status"
written=$(find /usr/bin /usr/share/varnock -newer "$work/before")
[ -z "$written" ] || fail "written under /usr: $written"
desktop-file-validate /usr/share/applications/varnock.desktop || fail "the installed desktop entry"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq varnock >/dev/null || fail "apt-get remove"
for path in $installed; do
  [ -e "$path" ] && [ ! -d "$path" ] && fail "left after removal: $path"
done
for folder in /usr/share/varnock /usr/share/doc/varnock; do
  [ -e "$folder" ] && fail "$folder is left after removal"
done

[ "$failures" -eq 0 ] || { echo "test-deb: $failures failed" >&2; exit 1; }
echo "test-deb: $deb checked, installed, used as nobody and removed"
