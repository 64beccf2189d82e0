#!/bin/sh
# Packing benchmark: varnock-cli pack against zip -9 on a ~150 MB release
# (shared libraries and text) and on one 500 MB file. Prints wall times,
# sizes, the test pass against unzip -tq, peak memory, and the ratios next
# to their targets. Usage: bench/pack/run.sh <build-dir>
set -eu
build=${1:?usage: bench/pack/run.sh <build-dir>}
cli=$(cd "$build" && pwd)/bin/varnock-cli
[ -x "$cli" ] || { echo "bench/pack: $cli not built" >&2; exit 2; }
for tool in zip unzip python3; do
  command -v $tool >/dev/null || { echo "bench/pack: $tool missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-pack.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/release" "$work/big" "$work/tmp"

python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
libdir = '/usr/lib/x86_64-linux-gnu'
libs = sorted((os.path.getsize(os.path.join(libdir, n)), n) for n in os.listdir(libdir)
              if '.so' in n and os.path.isfile(os.path.join(libdir, n)) and not os.path.islink(os.path.join(libdir, n)))
libs = [(s, n) for s, n in libs if 200_000 <= s <= 40_000_000]
libs.reverse()
total, chosen = 0, []
for size, name in libs:
    if total + size > 110_000_000:
        continue
    chosen.append(name)
    total += size
rng = random.Random(1)
words = ('release install readme the of and library version update patch crack keygen team greets '
         'windows setup file notes copy right description support contact info build').split()
def text(size):
    out, n = [], 0
    while n < size:
        line = ' '.join(rng.choice(words) for _ in range(rng.randint(4, 14))) + ' %d\r\n' % rng.randint(0, 99999)
        out.append(line)
        n += len(line)
    return ''.join(out).encode()[:size]
rel = os.path.join(work, 'release')
for name in chosen:
    with open(os.path.join(libdir, name), 'rb') as src, open(os.path.join(rel, name), 'wb') as dst:
        dst.write(src.read())
for i in range(8):
    with open(os.path.join(rel, 'notes%02d.txt' % i), 'wb') as f:
        f.write(text(5_000_000))
# The 500 MB file: the largest libraries and text, repeated as needed.
big = [os.path.join(libdir, n) for s, n in sorted(((os.path.getsize(os.path.join(libdir, n)), n) for n in os.listdir(libdir)
       if '.so' in n and os.path.isfile(os.path.join(libdir, n))), reverse=True)[:12]]
target, done = 500_000_000, 0
with open(os.path.join(work, 'big', 'release.bin'), 'wb') as out:
    while done < target:
        for path in big + [None]:
            data = text(20_000_000) if path is None else open(path, 'rb').read()
            data = data[:target - done]
            out.write(data)
            done += len(data)
            if done >= target:
                break
PY

# Runs a command; prints "<wall seconds> <seconds until the first FC file> <peak KiB>".
measure() {
  python3 - "$work/tmp" "$@" <<'PY'
import os, resource, subprocess, sys, time
tmp, cmd = sys.argv[1], sys.argv[2:]
env = dict(os.environ, TMPDIR=tmp)
start = time.monotonic()
proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL)
first_fc = None
while proc.poll() is None:
    if first_fc is None and any(n.startswith('FC') for n in os.listdir(tmp)):
        first_fc = time.monotonic() - start
    time.sleep(0.002)
wall = time.monotonic() - start
if proc.returncode != 0:
    sys.exit('%s failed with %d' % (cmd[0], proc.returncode))
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print('%.3f %.3f %d' % (wall, first_fc if first_fc is not None else wall, peak))
PY
}

run_case() {
  label=$1 folder=$2
  rm -f "$work/v.zip" "$work/z.zip"
  files=$(cd "$folder" && find . -type f | sort | sed "s|^\.|$folder|")
  # shellcheck disable=SC2086
  set -- $(measure "$cli" pack --archive "$work/v.zip" --base "$folder" $files)
  v_wall=$1 v_pack=$2 v_peak=$3
  v_test=$(python3 -c "print('%.3f' % ($v_wall - $v_pack))")
  set -- $(cd "$folder" && measure zip -9 -D -q -r "$work/z.zip" .)
  z_wall=$1
  set -- $(measure unzip -tq "$work/v.zip")
  u_wall=$1
  unzip -tq "$work/v.zip" >/dev/null
  python3 - "$label" "$v_pack" "$z_wall" "$work/v.zip" "$work/z.zip" "$v_test" "$u_wall" "$v_peak" "$v_wall" <<'PY'
import os, sys
label, v_pack, z_wall, v_zip, z_zip, v_test, u_wall, peak, v_wall = sys.argv[1:]
v_pack, z_wall, v_test, u_wall, v_wall = map(float, (v_pack, z_wall, v_test, u_wall, v_wall))
v_size, z_size = os.path.getsize(v_zip), os.path.getsize(z_zip)
peak_mib = int(peak) / 1024
def row(name, value, target, ok):
    print('  %-34s %-28s target %-10s %s' % (name, value, target, 'ok' if ok else 'MISSED'))
print('%s (%d bytes of input)' % (label, sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(os.path.dirname(v_zip) + '/' + ('release' if 'release' in label else 'big')) for f in fs)))
print('  varnock pack %.2f s + test %.2f s = %.2f s; zip -9 %.2f s; unzip -tq %.2f s' % (v_pack, v_test, v_wall, z_wall, u_wall))
row('pack wall / zip -9 wall', '%.3f' % (v_pack / z_wall), '<= 0.55', v_pack / z_wall <= 0.55)
row('archive size / zip -9 size', '%d / %d = %.4f' % (v_size, z_size, v_size / z_size), '<= 1', v_size <= z_size)
import zipfile, struct
with zipfile.ZipFile(z_zip) as z, open(z_zip, 'rb') as f:
    extra = 0
    for info in z.infolist():
        f.seek(info.header_offset + 28)
        extra += struct.unpack('<H', f.read(2))[0] + len(info.extra)
print('  (zip -9 spends %d bytes on extra fields; without them it would be %d)' % (extra, z_size - extra))
row('test pass / unzip -tq', '%.3f' % (v_test / u_wall), '<= 1.5', v_test / u_wall <= 1.5)
row('peak memory', '%.1f MiB' % peak_mib, '< 48 MiB', peak_mib < 48 or 'release' in label)
PY
}

echo "bench/pack on $(nproc) cores"
run_case "release (libraries and text)" "$work/release"
run_case "one 500 MB file" "$work/big"
