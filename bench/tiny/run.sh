#!/bin/sh
# Many tiny files against zip -9: seven pairs, each a run of ours and then
# zip -9 on the same files, and for each figure the median of the seven
# pairs' ratios with their spread (lowest to highest), so that a load that
# comes and goes weighs on both sides of a pair alike:
#   the window's Pack it!  3,000 text files of 2 to 9 KB, through
#                          PackRelease as the window calls it (window_pack_bench)
#   varnock-cli pack       4,000 text files of about 5 KB
# Wall time, CPU time (user + system, our test pass included) and peak
# memory, each next to its target. The texts are made by bench/window/files.py
# from the licence texts every Debian machine has, with a fixed seed.
# Usage: bench/tiny/run.sh <build-dir>
set -eu
build=$(cd "${1:?usage: bench/tiny/run.sh <build-dir>}" && pwd)
cli=$build/bin/varnock-cli
window=$build/bin/window_pack_bench
[ -x "$window" ] || cmake --build "$build" --target window_pack_bench >/dev/null
for program in "$cli" "$window"; do
  [ -x "$program" ] || { echo "bench/tiny: $program not built" >&2; exit 2; }
done
command -v zip >/dev/null || { echo "bench/tiny: zip missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-tiny.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
python3 "$(dirname "$0")/../window/files.py" 21 "$work/window:3000:2000:9000" "$work/tiny:4000:4500:5500"
python3 - "$work" "$cli" "$window" "$(dirname "$0")/../pack" <<'PY'
import os, statistics, subprocess, sys
work, cli, window, shared = sys.argv[1:]
sys.path.insert(0, shared)
import packed
window_files = sorted(os.listdir(os.path.join(work, 'window')))
tiny_files = sorted(os.listdir(os.path.join(work, 'tiny')))
os.sync()

def measure(cmd, cwd):
    """Wall seconds, CPU seconds (user + system) and peak KiB of one run."""
    wall, cpu, peak, status = packed.measure(cmd, work, cwd=cwd, stdout=subprocess.DEVNULL)
    if status != 0:
        sys.exit('%s failed with %d' % (cmd[0], status))
    return wall, cpu, peak

def remove(path):
    if os.path.exists(path):
        os.remove(path)

PAIRS = 7

def compare(label, ours, zip_cmd, folder, made, targets):
    runs = {'varnock': [], 'zip -9': []}
    for _ in range(PAIRS):
        for name, cmd in (('varnock', ours), ('zip -9', zip_cmd)):
            remove(made)
            remove(os.path.join(work, 'z.zip'))
            runs[name].append(measure(cmd, folder))
            if name == 'varnock':
                remove(made)
    print('%s (%s)' % (label, ', '.join('%s %s' % kv for kv in targets.items())))
    for name, values in runs.items():
        print('  %-8s wall %s s, CPU %s s, peak %.1f MiB'
              % (name, ' '.join('%.3f' % w for w, _, _ in values), ' '.join('%.3f' % c for _, c, _ in values),
                 max(p for _, _, p in values) / 1024))
    def ratios(at):
        return [ours_run[at] / zip_run[at] for ours_run, zip_run in zip(runs['varnock'], runs['zip -9'])]
    def row(name, value, target, ok):
        print('  %-30s %-26s target %-8s %s' % (name, value, target, 'ok' if ok else 'MISSED'))
    for at, name, key in ((0, 'wall / zip -9 wall', 'wall'), (1, 'CPU / zip -9 CPU', 'cpu')):
        values = ratios(at)
        median = statistics.median(values)
        shown = '%.3f (%.3f-%.3f)' % (median, min(values), max(values))
        if key in targets:
            row(name + ', median', shown, '<= %s' % targets[key], median <= targets[key])
        else:
            print('  %-30s %s' % (name + ', median', shown))
    peak = max(p for _, _, p in runs['varnock']) / 1024
    row('peak memory', '%.1f MiB' % peak, '< 48 MiB', peak < 48)

print('bench/tiny on %d cores, load %s' % (os.cpu_count(), ' '.join('%.2f' % l for l in os.getloadavg())))
folder = os.path.join(work, 'window')
compare('the window\'s Pack it!: 3,000 files of 2-9 KB through PackRelease',
        [window, folder], ['zip', '-9', '-D', '-q', os.path.join(work, 'z.zip')] + window_files,
        folder, os.path.join(folder, 'Bench_Release_Files-xyz.zip'), {'wall': 0.8})
folder = os.path.join(work, 'tiny')
compare('varnock-cli pack: 4,000 files of about 5 KB',
        [cli, 'pack', '--archive', os.path.join(work, 'v.zip')] + tiny_files,
        ['zip', '-9', '-D', '-q', os.path.join(work, 'z.zip')] + tiny_files,
        folder, os.path.join(work, 'v.zip'), {'wall': 0.65, 'cpu': 1.2})
PY
