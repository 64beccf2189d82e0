#!/usr/bin/env bash
# Runs every test of a MinGW-w64 build under Wine: ctest starts each test
# program through scripts/wine-run.sh, in the build's own Wine prefix. The
# archive readers cannot run inside Wine: the tests leave each archive they
# would have had read, with a manifest, in the build's readback folder, and
# the Linux readers check them all afterwards.
#   scripts/test-windows.sh BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)

# The prefix is made once, before tests start side by side in it.
"$root/scripts/wine-run.sh" --prefix "$build/wineprefix" cmd /c exit 0 >/dev/null 2>&1 || true
export VARNOCK_READBACK_DIR="$build/readback"
rm -rf "$VARNOCK_READBACK_DIR"
mkdir -p "$VARNOCK_READBACK_DIR"
cd "$build"
ctest --output-on-failure -j"${JOBS:-$(nproc)}"
echo "test-windows: the archives the tests left, read back by the Linux readers"
"$root/scripts/readback-check.sh" "$VARNOCK_READBACK_DIR"
