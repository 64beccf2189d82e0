#!/bin/sh
# start-varnock.sh --install-desktop-entry and --remove-desktop-entry into a
# temporary data folder, from unpacked folders whose names need the Exec
# line's quoting; the entry is launched through GLib's own parser to see
# which program and file it really starts.
# Usage: InstallRemoveTest.sh SOURCE_TREE
set -u
root="${1:?usage: InstallRemoveTest.sh SOURCE_TREE}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

files="applications/varnock.desktop mime/packages/varnock.xml icons/hicolor/scalable/apps/varnock.svg
icons/hicolor/256x256/apps/varnock.png"

# An unpacked folder at $1 whose "varnock" only writes down its arguments.
unpack() {
  mkdir -p "$1"
  sed 's|@DEBIAN_PACKAGES@|none|' "$root/scripts/start-varnock.sh" > "$1/start-varnock.sh"
  "$root/scripts/desktop-files.sh" "$root" "$1/share"
  printf '#!/bin/sh\nfor a in "$0" "$@"; do printf "%%s\\n" "$a"; done > "$ARGS_FILE"\n' > "$1/varnock"
  chmod 755 "$1/start-varnock.sh" "$1/varnock"
}

# Files of other programs in the same folders, which must come through both
# steps untouched.
neighbours="applications/other.desktop mime/packages/other.xml icons/hicolor/256x256/apps/other.png"
plant_neighbours() {
  mkdir -p "$1/applications" "$1/mime/packages" "$1/icons/hicolor/256x256/apps"
  printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' > "$1/applications/other.desktop"
  printf '<?xml version="1.0"?>\n<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">\n%s\n' \
    '<mime-type type="text/x-other"><glob pattern="*.other"/></mime-type></mime-info>' > "$1/mime/packages/other.xml"
  cp "$root/assets/icons/varnock.png" "$1/icons/hicolor/256x256/apps/other.png"
  mkdir -p "$1.before"
  for f in $neighbours; do cp "$1/$f" "$1.before/$(basename "$f")"; done
}
neighbours_intact() {
  for f in $neighbours; do cmp -s "$1/$f" "$1.before/$(basename "$f")" || fail "$2: $f was touched"; done
}

# Folder names as a user may pick them; each line one case.
cases='Varnock 1.23
My Apps/it'"'"'s "the" $HOME `id` \back
Программы/varnock'

printf '%s\n' "$cases" | while IFS= read -r folder; do
  dir="$work/unpacked/$folder"
  data="$work/data $folder"
  unpack "$dir"
  plant_neighbours "$data"
  project="$work/project with space.vkp"
  cp "$root/assets/Projects/sample.vkp" "$project"

  XDG_DATA_HOME="$data" HOME="$work/home" "$dir/start-varnock.sh" --install-desktop-entry >/dev/null ||
    fail "$folder: install failed"
  for f in $files; do [ -f "$data/$f" ] || fail "$folder: $f not installed"; done
  cmp -s "$data/icons/hicolor/256x256/apps/varnock.png" "$root/assets/icons/varnock.png" || fail "$folder: PNG differs"
  desktop-file-validate "$data/applications/varnock.desktop" || fail "$folder: installed entry does not validate"
  grep -q '^application/x-varnock-project:\*\.vkp$' "$data/mime/globs" || fail "$folder: *.vkp not in the MIME database"
  grep -q '^application/x-varnock-project=varnock.desktop;$' "$data/applications/mimeinfo.cache" ||
    fail "$folder: the entry is not registered for .vkp files"
  # The Exec line as a desktop starts it: the program in this folder, and
  # the project as one argument.
  rm -f "$work/args"
  ARGS_FILE="$work/args" XDG_DATA_HOME="$data" gio launch "$data/applications/varnock.desktop" "$project" 2>/dev/null
  for i in 1 2 3 4 5 6 7 8 9 10; do [ -s "$work/args" ] && break; sleep 0.2; done
  expected=$(printf '%s\n%s' "$dir/varnock" "$project")
  [ "$(cat "$work/args" 2>/dev/null)" = "$expected" ] ||
    fail "$folder: the entry started [$(cat "$work/args" 2>/dev/null)] instead of [$expected]"

  # Installing again over its own files is fine.
  XDG_DATA_HOME="$data" HOME="$work/home" "$dir/start-varnock.sh" --install-desktop-entry >/dev/null ||
    fail "$folder: second install failed"
  XDG_DATA_HOME="$data" HOME="$work/home" "$dir/start-varnock.sh" --remove-desktop-entry >/dev/null ||
    fail "$folder: remove failed"
  for f in $files; do [ ! -e "$data/$f" ] || fail "$folder: $f left after remove"; done
  ! grep -rqs 'varnock' "$data" || fail "$folder: the databases still name Varnock: $(grep -rls varnock "$data")"
  neighbours_intact "$data" "$folder"
  [ "$failures" -eq 0 ] || exit 1
done || failures=1

# Exec lines exactly, for a space and for a "%" (doubled, as it starts field
# codes; GLib's launcher cannot find such a program, so it is only read here).
for folder in "Var nock" "100% done"; do
  dir="$work/exact/$folder"
  unpack "$dir"
  XDG_DATA_HOME="$work/exact-data" "$dir/start-varnock.sh" --install-desktop-entry >/dev/null 2>&1
  expected="Exec=\"$(printf '%s' "$dir" | sed 's/%/%%/g')/varnock\" %f"
  grep -qxF "$expected" "$work/exact-data/applications/varnock.desktop" ||
    fail "Exec line: $(grep '^Exec=' "$work/exact-data/applications/varnock.desktop") instead of $expected"
done

# A varnock.desktop someone else wrote is neither replaced nor removed, and
# then nothing else is installed either.
data="$work/foreign"
mkdir -p "$data/applications"
printf '[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n' > "$data/applications/varnock.desktop"
cp "$data/applications/varnock.desktop" "$work/foreign.copy"
if XDG_DATA_HOME="$data" "$dir/start-varnock.sh" --install-desktop-entry >/dev/null 2>"$work/err"; then
  fail "installed over a foreign entry"
fi
grep -q 'was not written by Varnock' "$work/err" || fail "no message for the foreign entry: $(cat "$work/err")"
cmp -s "$data/applications/varnock.desktop" "$work/foreign.copy" || fail "the foreign entry changed"
[ ! -e "$data/mime" ] && [ ! -e "$data/icons" ] || fail "files installed beside a foreign entry"
XDG_DATA_HOME="$data" "$dir/start-varnock.sh" --remove-desktop-entry >/dev/null 2>&1
cmp -s "$data/applications/varnock.desktop" "$work/foreign.copy" || fail "remove took the foreign entry"

# A folder name no Exec line can hold is refused before anything is written.
dir="$work/bad/line
break"
unpack "$dir"
if XDG_DATA_HOME="$work/bad-data" "$dir/start-varnock.sh" --install-desktop-entry >/dev/null 2>&1; then
  fail "a folder name with a line break was accepted"
fi
[ ! -e "$work/bad-data" ] || fail "files written for a folder name with a line break"

# Without XDG_DATA_HOME the entry goes below HOME.
dir="$work/exact/Var nock"
env -u XDG_DATA_HOME HOME="$work/home2" "$dir/start-varnock.sh" --install-desktop-entry >/dev/null
[ -f "$work/home2/.local/share/applications/varnock.desktop" ] || fail "nothing below HOME/.local/share"

[ "$failures" -eq 0 ] && echo "desktop entry: all cases passed"
exit "$failures"
