#!/bin/sh
# The Windows build under Wine against the Linux build, on this machine:
# varnock-cli.exe pack and varnock-cli pack of the mixed release (two large
# libraries and 446 small files, about 38 MB). Seven rounds, each a pair at
# level 9 (Linux, then Windows) and a pair at level 0; every figure is the
# median of the pairs' ratios, with their spread.
#
# Wine's floor: what Wine adds that no change of ours can take away.
#   start-up   a program that only returns, started under Wine
#   level 0    the same pack storing instead of deflating: reading, CRC-32,
#              writing, the test pass and Wine's start, with no deflate
#   floor      1 + (Windows - Linux at level 0) / Linux at level 9: the
#              ratio at level 9 if deflating took the same time in both
# The target is 1.15, or the floor + 0.05 where the floor is above 1.10.
# zlib's own speed in each build (bench/windows/ZlibSpeed.cpp, built here
# with each build's compiler against the zlib that build links, timed in
# the program) says whether the compression itself differs.
#
# Wine's server is kept up for the run, as a Windows machine keeps its
# system running: otherwise each Windows run could pay for starting it and
# its system programs, which the Linux run never does.
# Skipped when there is no Windows build (make windows).
# Usage: bench/windows/run.sh <build-dir> [<windows-build-dir>]
set -eu
build=$(cd "${1:?usage: bench/windows/run.sh <build-dir> [<windows-build-dir>]}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
winbuild=${2:-${WIN_BUILD:-$root/build-windows}}
cli=$build/bin/varnock-cli
exe=$winbuild/bin/varnock-cli.exe
[ -x "$cli" ] || { echo "bench/windows: $cli not built" >&2; exit 2; }
if [ ! -f "$exe" ]; then
  echo "bench/windows: skipped, no Windows build in $winbuild (make windows)"
  exit 0
fi
winbuild=$(cd "$winbuild" && pwd)
exe=$winbuild/bin/varnock-cli.exe
prefix=$winbuild/wineprefix
wine_run="$root/scripts/wine-run.sh --prefix $prefix"

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-windows.XXXXXX")
wineserver=""
cleanup() {
  [ -n "$wineserver" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -p "$work/mixed"
python3 "$root/bench/pack/releases.py" "$work" mixed
sync

wineserver=$("$root/scripts/wine-server.sh" "$prefix")
# The prefix and its system programs are made before anything is timed.
$wine_run cmd /c exit 0 </dev/null >/dev/null 2>&1 || true

# Each build's compilers (a toolchain file's are not in the cache) and
# zlib, as the build found them.
cached() { sed -n "s|^$2:[A-Z]*=||p" "$1/CMakeCache.txt" | head -n 1; }
compiler_of() {
  sed -n "s|^set(CMAKE_$2_COMPILER \"\(.*\)\")|\1|p" "$1"/CMakeFiles/*/CMake"$2"Compiler.cmake | head -n 1
}
zlib_of() {
  lib=$(cached "$1" ZLIB_LIBRARY_RELEASE)
  [ -n "$lib" ] && [ "${lib%NOTFOUND}" = "$lib" ] || lib=$(cached "$1" ZLIB_LIBRARY)
  echo "$lib"
}
speed_linux="" speed_windows=""
if "$(compiler_of "$build" CXX)" -O3 -std=c++20 -I"$(cached "$build" ZLIB_INCLUDE_DIR)" \
     "$root/bench/windows/ZlibSpeed.cpp" "$(zlib_of "$build")" -o "$work/zlib_speed" 2>"$work/cc.log"; then
  speed_linux="$work/zlib_speed"
else
  echo "bench/windows: zlib_speed not built for Linux: $(head -n 3 "$work/cc.log")" >&2
fi
wincc=$(compiler_of "$winbuild" CXX)
if "$wincc" -O3 -std=c++20 -I"$(cached "$winbuild" ZLIB_INCLUDE_DIR)" "$root/bench/windows/ZlibSpeed.cpp" \
     "$(zlib_of "$winbuild")" -static -o "$work/zlib_speed.exe" 2>"$work/cc.log" &&
   printf 'int main(void) { return 0; }\n' > "$work/nothing.c" &&
   "$(compiler_of "$winbuild" C)" -O2 "$work/nothing.c" -o "$work/nothing.exe" 2>>"$work/cc.log"; then
  speed_windows="$work/zlib_speed.exe"
else
  echo "bench/windows: zlib_speed.exe not built: $(head -n 3 "$work/cc.log")" >&2
fi

python3 - "$work" "$cli" "$exe" "$wine_run" "$speed_linux" "$speed_windows" "$root/bench/pack" <<'PY'
import os, statistics, subprocess, sys, zipfile
work, cli, exe, wine_run, speed_linux, speed_windows, shared = sys.argv[1:]
sys.path.insert(0, shared)
import packed
wine = wine_run.split()
mixed = os.path.join(work, 'mixed')
names = sorted(os.path.relpath(os.path.join(d, f), mixed) for d, _, fs in os.walk(mixed) for f in fs)
def windows_name(path):
    return 'Z:' + path.replace('/', '\\')

def run(cmd):
    """Wall seconds and peak KiB of one run, which must succeed."""
    wall, _, peak, code = packed.measure(cmd, work, cwd=mixed, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    if code != 0:
        sys.exit('bench/windows: %s failed with %d' % (' '.join(cmd[:6]), code))
    return wall, peak

def pack(windows, level):
    archive = os.path.join(work, ('w%d.zip' if windows else 'l%d.zip') % level)
    if os.path.exists(archive):
        os.remove(archive)
    if windows:
        return run(wine + [exe, 'pack', '--level', str(level), '--archive', windows_name(archive)] + names)
    return run([cli, 'pack', '--level', str(level), '--archive', archive] + names)

def spread(values, form='%.3f'):
    return 'median %s, %s to %s' % (form % statistics.median(values), form % min(values), form % max(values))

print('bench/windows on %d cores, load %s' % (os.cpu_count(), ' '.join('%.2f' % x for x in os.getloadavg())))

# zlib alone, in one thread, timed inside each program.
if speed_linux and speed_windows:
    files = [os.path.join(mixed, n) for n in names]
    def speeds(cmd):
        out = subprocess.run(cmd + ['9', '3'] + files, capture_output=True, text=True, check=True).stdout.split()
        return dict(zip(out[0::2], out[1::2]))
    lin = speeds([speed_linux])
    win = speeds(wine + [speed_windows])
    print('zlib alone, one thread, MB/s (Linux build / Windows build, Windows as a share of Linux):')
    for key in ('deflate', 'inflate', 'crc32'):
        print('  %-8s %8s / %-8s %.2f' % (key, lin[key], win[key], float(win[key]) / float(lin[key])))
    if lin['packed'] != win['packed']:
        print('  deflate sizes differ: %s / %s bytes' % (lin['packed'], win['packed']))

# Start-up: seven each, after one untimed start.
startups = {}
programs = {'Linux varnock-cli --help': [cli, '--help'],
            'Windows varnock-cli.exe --help': wine + [exe, '--help']}
if speed_windows:
    programs['a program that only returns, under Wine'] = wine + [os.path.join(work, 'nothing.exe')]
for label, cmd in programs.items():
    run(cmd)
    startups[label] = [run(cmd)[0] for _ in range(7)]

linux9, windows9, linux0, windows0, peak = [], [], [], [], 0
for _ in range(7):
    for level, lin, win in ((9, linux9, windows9), (0, linux0, windows0)):
        wall, kib = pack(False, level)
        lin.append(wall)
        if level == 9:
            peak = max(peak, kib)
        win.append(pack(True, level)[0])

def entries(path):
    """Each entry's name, CRC-32 and compressed bytes, as they lie in the archive."""
    out = []
    with zipfile.ZipFile(path) as z, open(path, 'rb') as f:
        for info in z.infolist():
            f.seek(info.header_offset + 26)
            lead = int.from_bytes(f.read(2), 'little') + int.from_bytes(f.read(2), 'little')
            f.seek(info.header_offset + 30 + lead)
            out.append((info.filename, info.CRC, f.read(info.compress_size)))
    return out
for level in (9, 0):
    l, w = (os.path.join(work, '%s%d.zip' % (side, level)) for side in 'lw')
    if zipfile.ZipFile(w).testzip() is not None:
        sys.exit('bench/windows: the Windows build\'s archive at level %d does not test' % level)
    same = entries(l) == entries(w)
    print('level %d: the two builds\' entries (names, CRC-32, compressed bytes) %s' % (level, 'are the same' if same else 'DIFFER'))

ratio9 = [w / l for l, w in zip(linux9, windows9)]
ratio0 = [w / l for l, w in zip(linux0, windows0)]
floor = [1 + (w0 - l0) / l9 for l0, w0, l9 in zip(linux0, windows0, linux9)]
print('start-up, seconds (7 runs each):')
for label, values in startups.items():
    print('  %-42s %s' % (label, spread(values)))
print('mixed release, 7 interleaved pairs, wall seconds:')
print('  level 9  Linux   %s' % spread(linux9))
print('           Windows %s' % spread(windows9))
print('  level 0  Linux   %s' % spread(linux0))
print('           Windows %s' % spread(windows0))
print('ratios, Windows under Wine / Linux, per pair:')
print('  level 0 (Wine\'s floor for this pack)    %s' % spread(ratio0))
print('  floor at level 9                        %s' % spread(floor))
print('  level 9                                 %s' % spread(ratio9))
target = max(1.15, statistics.median(floor) + 0.05)
which = '1.15' if target == 1.15 else 'the floor + 0.05 (the floor is above 1.10)'
def row(name, value, bound, ok):
    print('  %-38s %-10s target %-10s %s' % (name, value, bound, 'ok' if ok else 'MISSED'))
row('level 9, Windows / Linux, wall', '%.3f' % statistics.median(ratio9), '<= %.3f' % target,
    statistics.median(ratio9) <= target)
print('  (the target is %s)' % which)
row('Linux peak memory', '%.1f MiB' % (peak / 1024), '< 48 MiB', peak / 1024 < 48)
PY
