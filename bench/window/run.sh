#!/bin/sh
# The window's Pack it! on 3,000 small files against zip -9 (seven pairs,
# the median and spread of their ratios; target <= 0.8):
#   through PackRelease as the window calls it (window_pack_bench), always;
#   in the real Qt window (real-window.sh), when Xvfb, openbox and xdotool
#   are installed and the window is built; VARNOCK_BENCH_REAL_WINDOW=0
#   leaves it out.
# Usage: bench/window/run.sh <build-dir>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench/window/run.sh <build-dir>}" && pwd)
[ -x "$build/bin/window_pack_bench" ] || cmake --build "$build" --target window_pack_bench >/dev/null
command -v zip >/dev/null || { echo "bench/window: zip missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-window.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
python3 "$here/timing.py" pack "$build" "$work"

if [ "${VARNOCK_BENCH_REAL_WINDOW:-1}" = 0 ]; then exit 0; fi
for tool in Xvfb openbox xdotool; do
  command -v $tool >/dev/null || { echo "the real window: skipped, $tool missing"; exit 0; }
done
[ -x "$build/bin/varnock" ] || { echo "the real window: skipped, $build/bin/varnock not built"; exit 0; }
"$here/real-window.sh" "$build"
