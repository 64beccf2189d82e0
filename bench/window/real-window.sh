#!/bin/sh
# The window's Pack it! on 3,000 small files in the real Qt window against
# zip -9: seven pairs, each from the Return sent to the file chooser holding
# the 3,000 names until the "Information" box is mapped (polled every
# 20 ms), then zip -9 of the same files. Runs on its own X server (Xvfb on
# the first free display from :70) with a window manager (openbox), driven
# by xdotool; with VARNOCK_BENCH_DISPLAY set it uses that display, which
# must have a window manager, instead.
# Usage: bench/window/real-window.sh <build-dir>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: bench/window/real-window.sh <build-dir>}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-real-window.XXXXXX")
pids=
trap 'kill $pids 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
if [ -n "${VARNOCK_BENCH_DISPLAY:-}" ]; then
  DISPLAY=$VARNOCK_BENCH_DISPLAY
else
  display=70
  while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  pids=$!
  sleep 1
  DISPLAY=":$display"
  export DISPLAY
  openbox >/dev/null 2>&1 &
  pids="$pids $!"
  sleep 0.5
fi
export DISPLAY
python3 "$here/timing.py" real "$build" "$work"
