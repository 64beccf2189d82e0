#!/bin/sh
# Starts Varnock from the unpacked folder it sits in; package.sh fills in the
# Debian package list.
#   start-varnock.sh [FILE.vkp]          the window, with that project open
#   start-varnock.sh cli ARGS            varnock-cli
#   start-varnock.sh --install-desktop-entry
#       a menu entry, the icon and the .vkp file type for this user, starting
#       the programs in this folder
#   start-varnock.sh --remove-desktop-entry
#       takes exactly those files away again
# Settings are written beside the programs, so keep the folder where you may
# write.
here=$(cd "$(dirname "$0")" && pwd)
debian_packages="@DEBIAN_PACKAGES@"

# Marks the entries this script writes, so it never replaces or removes a
# file of the same name that someone else put there.
marker="X-Varnock-Installed-By=start-varnock.sh"
xml_marker="Varnock's project files"

data_home() {
  # A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
  case "${XDG_DATA_HOME:-}" in
    /*) printf '%s' "$XDG_DATA_HOME" ;;
    *)
      [ -n "${HOME:-}" ] || { echo "Neither XDG_DATA_HOME nor HOME is set: nowhere to install to." >&2; return 1; }
      printf '%s' "$HOME/.local/share"
      ;;
  esac
}

# The folder's own files and where they go below the data folder.
desktop_files="applications/varnock.desktop mime/packages/varnock.xml
icons/hicolor/scalable/apps/varnock.svg icons/hicolor/256x256/apps/varnock.png"

# A path as one double-quoted argument of an Exec line: inside the quotes
# backslash, double quote, backquote and dollar take a backslash, "%" is
# doubled as it starts field codes, and then the value's own escaping
# doubles every backslash once more.
exec_quote() {
  printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e 's/["`$]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g'
}

# True when the installed file at $1 (relative name $2) is one of ours.
ours() {
  case "$2" in
    *.desktop) grep -qx "$marker" "$1" ;;
    *.xml) grep -qF "$xml_marker" "$1" ;;
    *) cmp -s "$1" "$here/share/$2" ;;
  esac
}

refresh_databases() {
  if command -v update-mime-database >/dev/null 2>&1 && [ -d "$1/mime/packages" ]; then
    update-mime-database "$1/mime" || echo "update-mime-database failed; the .vkp type shows after the next login." >&2
  fi
  if command -v update-desktop-database >/dev/null 2>&1 && [ -d "$1/applications" ]; then
    update-desktop-database "$1/applications" || echo "update-desktop-database failed." >&2
  fi
}

install_desktop_entry() {
  data=$(data_home) || return 1
  # A line end or control byte cannot be written in an Exec line, and the
  # entry must be UTF-8.
  if [ "$(printf '%s' "$here" | LC_ALL=C tr -cd '\001-\037\177' | wc -c)" -ne 0 ] ||
    ! printf '%s' "$here" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
    echo "The folder name \"$here\" has characters a desktop entry cannot hold (control characters, or not UTF-8)." >&2
    echo "Move the folder to a plainer name and try again; nothing was installed." >&2
    return 1
  fi
  for name in $desktop_files; do
    [ -f "$here/share/$name" ] || { echo "This folder lacks share/$name; nothing was installed." >&2; return 1; }
    target="$data/$name"
    if [ -e "$target" ] || [ -L "$target" ]; then
      case "$name" in
        *.desktop | *.xml)
          if ! ours "$target" "$name"; then
            echo "\"$target\" was not written by Varnock; it is left as it is and nothing was installed." >&2
            return 1
          fi
          ;;
      esac
    fi
  done
  case "$here" in
    *%*) echo "Note: GLib-based desktops do not start a program whose folder name holds \"%\"; rename the folder if the entry does not show." >&2 ;;
  esac
  quoted=$(exec_quote "$here/varnock")
  for name in $desktop_files; do
    target="$data/$name"
    mkdir -p "$(dirname "$target")" || return 1
    # Written beside the target and renamed over it: a failed write leaves
    # what was there.
    tmp=$(mktemp "$(dirname "$target")/.varnock.XXXXXX") || return 1
    case "$name" in
      *.desktop)
        { sed "s|^Exec=.*|Exec=\"$(printf '%s' "$quoted" | sed 's/[|&\\]/\\&/g')\" %f|" "$here/share/$name" &&
            echo "$marker"; } > "$tmp"
        ;;
      *) cat "$here/share/$name" > "$tmp" ;;
    esac
    if [ $? -ne 0 ] || ! chmod 644 "$tmp" || ! mv -f "$tmp" "$target"; then
      rm -f "$tmp"
      echo "Cannot write \"$target\"." >&2
      return 1
    fi
    echo "Wrote $target"
  done
  refresh_databases "$data"
}

remove_desktop_entry() {
  data=$(data_home) || return 1
  # The icons are ours when the entry was, whatever version wrote them.
  entry_ours=false
  [ -f "$data/applications/varnock.desktop" ] && ours "$data/applications/varnock.desktop" applications/varnock.desktop &&
    entry_ours=true
  for name in $desktop_files; do
    target="$data/$name"
    [ -f "$target" ] || continue
    if ours "$target" "$name" || { [ "$entry_ours" = true ] && case "$name" in icons/*) true ;; *) false ;; esac; }; then
      rm -f "$target" && echo "Removed $target"
    else
      echo "\"$target\" was not written by Varnock; it is left as it is." >&2
    fi
  done
  refresh_databases "$data"
}

case "${1:-}" in
  --install-desktop-entry) install_desktop_entry; exit $? ;;
  --remove-desktop-entry) remove_desktop_entry; exit $? ;;
esac

program=varnock
if [ "${1:-}" = cli ]; then
  shift
  program=varnock-cli
fi
missing=$(ldd "$here/$program" 2>/dev/null | grep 'not found' || true)
if [ -n "$missing" ]; then
  echo "Varnock needs Debian 12's Qt 6 libraries; these are missing:" >&2
  echo "$missing" >&2
  echo "Install them with: sudo apt install $debian_packages" >&2
  exit 1
fi
if ! fc-list 2>/dev/null | grep -q 'DejaVu Sans Mono'; then
  echo "Note: without fonts-dejavu-core the box-drawing art may show gaps (sudo apt install fonts-dejavu-core)." >&2
fi
if [ ! -r /usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz ]; then
  echo "Note: without console-setup-linux pictures are drawn with DejaVu Sans Mono, not the VGA font (sudo apt install console-setup-linux)." >&2
fi
if [ "$program" = varnock ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset). Without one, use: $0 cli --help" >&2
  exit 1
fi
exec "$here/$program" "$@"
