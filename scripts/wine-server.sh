#!/bin/sh
# Starts the Wine server of a prefix to stay up until it is stopped, and
# prints the server program, for `WINEPREFIX=PREFIX <program> -k` to stop it
# afterwards; prints nothing when no server could be started.
#   scripts/wine-server.sh PREFIX
set -u
prefix=${1:?usage: scripts/wine-server.sh PREFIX}
for candidate in wineserver /usr/lib/wine/wineserver /usr/lib/wine/wineserver64; do
  if command -v "$candidate" >/dev/null 2>&1; then
    server=$(command -v "$candidate")
    mkdir -p "$prefix"
    WINEPREFIX=$prefix "$server" -p && echo "$server"
    exit 0
  fi
done
