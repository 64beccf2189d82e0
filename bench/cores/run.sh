#!/bin/sh
# How packing scales with cores, on a machine without many: the same
# release packed by varnock-cli with the pool forced to 1, 2, 4 and 8
# workers (VARNOCK_WORKERS), on one core and on two (taskset -c 0 and
# -c 0,1). Three rounds, each running every setting once in turn, so that a
# load that comes and goes is spread over all of them; each figure is the
# median of its three. Prints wall time, CPU time (user + system), the part
# of the wall time spent until the archive was packed (the test pass takes
# the rest) and peak memory, and checks that every run wrote the same bytes.
# Usage: bench/cores/run.sh <build-dir> [mixed|small]   (default: mixed, two
# large libraries and 446 small files, about 38 MB; see bench/pack)
set -eu
build=${1:?usage: bench/cores/run.sh <build-dir> [mixed|small]}
kind=${2:-mixed}
case $kind in mixed|small) ;; *) echo "bench/cores: no release \"$kind\" (mixed or small)" >&2; exit 2 ;; esac
cli=$(cd "$build" && pwd)/bin/varnock-cli
[ -x "$cli" ] || { echo "bench/cores: $cli not built" >&2; exit 2; }
for tool in python3 taskset; do
  command -v $tool >/dev/null || { echo "bench/cores: $tool missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-cores.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/$kind" "$work/tmp"
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/../pack/releases.py" "$work" "$kind"
sync

python3 - "$here" "$work" "$cli" "$kind" <<'PY'
import hashlib, os, statistics, sys
here, work, cli, kind = sys.argv[1:]
sys.path.insert(0, os.path.join(here, '..', 'pack'))
from packed import run_watched
folder = os.path.join(work, kind)
archive = os.path.join(work, 'v.zip')
names = sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)
cores_available = sorted(os.sched_getaffinity(0))
core_sets = [cores_available[:1], cores_available[:2]] if len(cores_available) >= 2 else [cores_available[:1]]
worker_counts = [1, 2, 4, 8]
ROUNDS = 3

def run(cores, workers):
    """Wall, seconds until packed, CPU seconds, peak KiB, archive digest."""
    if os.path.exists(archive):
        os.remove(archive)
    env = dict(os.environ, VARNOCK_WORKERS=str(workers), TMPDIR=os.path.join(work, 'tmp'))
    cmd = ['taskset', '-c', ','.join(map(str, cores)), cli, 'pack', '--archive', archive] + names
    wall, packed, status, usage, peak = run_watched(cmd, work, cwd=folder, env=env)
    if status != 0:
        sys.exit('varnock-cli failed with %d on cores %s, %d workers' % (status, cores, workers))
    with open(archive, 'rb') as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    return wall, packed, usage.ru_utime + usage.ru_stime, peak, digest

settings = [(tuple(cores), workers) for cores in core_sets for workers in worker_counts]
results = {s: [] for s in settings}
for _ in range(ROUNDS):
    for cores, workers in settings:
        results[(cores, workers)].append(run(cores, workers))

size = sum(os.path.getsize(os.path.join(folder, n)) for n in names)
print('bench/cores: %s release, %d files, %.1f MB; %d cores here, load %s'
      % (kind, len(names), size / 1e6, os.cpu_count(), ' '.join('%.2f' % l for l in os.getloadavg())))
print('  %-6s %-8s %-9s %-9s %-9s %-9s %-9s' % ('cores', 'workers', 'wall s', 'packed s', 'test s', 'CPU s', 'peak MiB'))
digests = set()
for cores, workers in settings:
    values = results[(cores, workers)]
    wall = statistics.median(v[0] for v in values)
    packed = statistics.median(v[1] for v in values)
    cpu = statistics.median(v[2] for v in values)
    peak = max(v[3] for v in values) / 1024
    digests.update(v[4] for v in values)
    print('  %-6d %-8d %-9.3f %-9.3f %-9.3f %-9.3f %-9.1f' % (len(cores), workers, wall, packed, wall - packed, cpu, peak))
if len(digests) == 1:
    print('  the archive is the same in every run (sha256 %s...)' % next(iter(digests))[:16])
else:
    print('  MISSED: the runs wrote %d different archives' % len(digests))
    sys.exit(1)
PY
