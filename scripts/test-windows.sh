#!/usr/bin/env bash
# Runs every test of a MinGW-w64 build under Wine: ctest starts each test
# program through scripts/wine-run.sh, in the build's own Wine prefix. The
# archive readers cannot run inside Wine: the tests leave each archive they
# would have had read, with a manifest, in the build's readback folder, and
# the Linux readers check them all afterwards. The window's tests need an X
# display: without one in DISPLAY, a private Xvfb serves the run and is
# stopped with it.
#   scripts/test-windows.sh BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)

xvfb_pid=""
wineserver_started=""
stop_wineserver() {
  if [ -n "$wineserver_started" ]; then
    WINEPREFIX="$build/wineprefix" "$wineserver_started" -k 2>/dev/null || true
    wineserver_started=""
  fi
}
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "test-windows: Xvfb is missing (scripts/install-deps.sh windows)" >&2; exit 1; }
  xvfb_ready=$(mktemp)
  trap 'stop_xvfb; rm -f "$xvfb_ready"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # A display number nobody holds. Xvfb writes the number to -displayfd once
  # it takes connections; another server may take the number between the
  # look and the start, and then Xvfb ends at once: try the next.
  for n in $(seq 90 109); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    : > "$xvfb_ready"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3> "$xvfb_ready" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -s "$xvfb_ready" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$xvfb_ready" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      break
    fi
    stop_xvfb
  done
  [ -n "${DISPLAY:-}" ] || { echo "test-windows: no X display could be started (tried :90 to :109)" >&2; exit 1; }
  echo "test-windows: the window's tests draw on Xvfb $DISPLAY"
fi

trap 'stop_wineserver; stop_xvfb; rm -f "${xvfb_ready:-}"' EXIT

# The prefix's server stays up for the whole run, and the system programs
# it starts (services, devices, the desktop) start here with their output
# going nowhere. Started by the first test program instead, they would hold
# that program's output open until the last program running beside it
# ends, and ctest would count that wait as the program's own time (a walk
# of 5 s took as long as the window's tests beside it, over a minute).
wineserver_started=$("$root/scripts/wine-server.sh" "$build/wineprefix")

# The prefix is made once, before tests start side by side in it. On a
# display Wine would show a crashed program's error box and wait for a click
# that never comes: a crash must fail its test at once instead.
"$root/scripts/wine-run.sh" --prefix "$build/wineprefix" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
"$root/scripts/wine-run.sh" --prefix "$build/wineprefix" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
  /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
export VARNOCK_READBACK_DIR="$build/readback"
rm -rf "$VARNOCK_READBACK_DIR"
mkdir -p "$VARNOCK_READBACK_DIR"
cd "$build"
ctest --output-on-failure -j"${JOBS:-$(nproc)}"
echo "test-windows: the archives the tests left, read back by the Linux readers"
"$root/scripts/readback-check.sh" "$VARNOCK_READBACK_DIR"
