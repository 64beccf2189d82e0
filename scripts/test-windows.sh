#!/usr/bin/env bash
# Runs every test of a MinGW-w64 build under Wine: ctest starts each test
# program through scripts/wine-run.sh, in the build's own Wine prefix.
#   scripts/test-windows.sh BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)

# The prefix is made once, before tests start side by side in it.
"$root/scripts/wine-run.sh" --prefix "$build/wineprefix" cmd /c exit 0 >/dev/null 2>&1 || true
cd "$build"
ctest --output-on-failure -j"${JOBS:-$(nproc)}"
