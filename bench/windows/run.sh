#!/bin/sh
# The Windows build under Wine against the Linux build, on this machine:
# varnock-cli.exe pack and varnock-cli pack of the mixed release (two large
# libraries and 446 small files, about 38 MB), both at level 9, alternating,
# median of three. Skipped when there is no Windows build (make windows).
# Usage: bench/windows/run.sh <build-dir> [<windows-build-dir>]
set -eu
build=${1:?usage: bench/windows/run.sh <build-dir> [<windows-build-dir>]}
root=$(cd "$(dirname "$0")/../.." && pwd)
winbuild=${2:-${WIN_BUILD:-$root/build-windows}}
cli=$(cd "$build" && pwd)/bin/varnock-cli
exe=$winbuild/bin/varnock-cli.exe
[ -x "$cli" ] || { echo "bench/windows: $cli not built" >&2; exit 2; }
if [ ! -f "$exe" ]; then
  echo "bench/windows: skipped, no Windows build in $winbuild (make windows)"
  exit 0
fi
exe=$(cd "$winbuild" && pwd)/bin/varnock-cli.exe
wine_run="$root/scripts/wine-run.sh --prefix $(cd "$winbuild" && pwd)/wineprefix"

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/mixed"
python3 "$root/bench/pack/releases.py" "$work" mixed
sync
(cd "$work/mixed" && find . -type f | sort | sed "s|^\./||") > "$work/list"
# Wine's own start (the prefix, its services) is made once, before timing.
$wine_run cmd /c exit 0 >/dev/null 2>&1 || true

# Prints "<wall seconds> <peak KiB of the program's own process tree>".
measure() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
code = subprocess.call(sys.argv[1:], stdout=subprocess.DEVNULL)
wall = time.monotonic() - start
if code != 0:
    sys.exit('%s failed with %d' % (sys.argv[1], code))
print('%.3f %d' % (wall, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
PY
}

linux="" windows="" peak=0
for round in 1 2 3; do
  rm -f "$work/l.zip" "$work/w.zip"
  set -- $(cd "$work/mixed" && measure sh -c 'xargs -d "\n" "$0" pack --level 9 --archive "$1" < "$2"' \
    "$cli" "$work/l.zip" "$work/list")
  linux="$linux $1"
  [ "$2" -gt "$peak" ] && peak=$2
  set -- $(cd "$work/mixed" && measure sh -c 'xargs -d "\n" $0 "$1" pack --level 9 --archive "$2" < "$3"' \
    "$wine_run" "$exe" 'Z:'"$(echo "$work/w.zip" | tr / '\\')" "$work/list")
  windows="$windows $1"
done
unzip -tq "$work/w.zip" >/dev/null

python3 - "$linux" "$windows" "$peak" <<'PY'
import statistics, sys
linux = [float(x) for x in sys.argv[1].split()]
windows = [float(x) for x in sys.argv[2].split()]
peak = int(sys.argv[3]) / 1024
l, w = statistics.median(linux), statistics.median(windows)
print('mixed release, level 9: Linux %s s, Windows under Wine %s s (medians %.3f / %.3f)'
      % (' '.join('%.3f' % x for x in linux), ' '.join('%.3f' % x for x in windows), l, w))
def row(name, value, target, ok):
    print('  %-38s %-16s target %-10s %s' % (name, value, target, 'ok' if ok else 'MISSED'))
row('Windows under Wine / Linux, wall', '%.3f' % (w / l), '<= 1.5', w / l <= 1.5)
row('Linux peak memory', '%.1f MiB' % peak, '< 48 MiB', peak < 48)
PY
