#!/bin/sh
# The window program's --version and --help answer without any display,
# before the toolkit is started.
# Usage: CommandLineTest.sh VARNOCK VERSION
set -u
program="${1:?usage: CommandLineTest.sh VARNOCK VERSION}"
version="${2:?usage: CommandLineTest.sh VARNOCK VERSION}"
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for option in --version --help -h; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$option" >"$work/out" 2>"$work/err" ||
    status=$?
  [ "$status" -eq 0 ] || fail "$option ended with status $status: $(cat "$work/err")"
  [ -s "$work/err" ] && fail "$option wrote to stderr: $(cat "$work/err")"
  case $option in
    --version) [ "$(cat "$work/out")" = "varnock $version" ] || fail "--version printed '$(cat "$work/out")'" ;;
    *) head -n 1 "$work/out" | grep -qx 'Usage: varnock \[FILE.vkp\]' || fail "$option printed '$(cat "$work/out")'" ;;
  esac
done
[ "$failures" -eq 0 ]
