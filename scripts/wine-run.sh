#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a prefix of its own:
#   scripts/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGUMENTS...]
# No Mono or Gecko installer is offered, and Wine's own chatter is off. The
# program's exit status is this script's.
set -euo pipefail

prefix=${WINEPREFIX:-${TMPDIR:-/tmp}/varnock-wine-$(id -u)}
if [ "${1:-}" = --prefix ]; then
  prefix=$2
  shift 2
fi

wine=${WINE:-}
if [ -z "$wine" ]; then
  for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
      wine=$(command -v "$candidate")
      break
    fi
  done
fi
if [ -z "$wine" ]; then
  echo "wine-run: wine64 not found (set WINE=/path/to/wine64)" >&2
  exit 127
fi

mkdir -p "$prefix"
export WINEPREFIX=$prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
exec "$wine" "$@"
