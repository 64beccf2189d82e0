#!/bin/sh
# Packing benchmark: varnock-cli pack against zip -9 on three kinds of
# release, all in one run on the same machine:
#   many small files  1,217 files of 1 KB to 400 KB, about 25 MB
#   mixed             two large libraries and 446 small files, about 38 MB
#   one big file      500 MB of libraries and text
# The small files are made here from what every Debian machine has (the
# licence texts in /usr/share/common-licenses, the libraries the build
# needs), with a fixed seed: text-like and binary-like. Prints wall times,
# the ratios to zip -9 (packing alone, and packing with its test pass),
# archive sizes, the test pass against unzip -tq and peak memory, each next
# to its target. Usage: bench/pack/run.sh <build-dir>
set -eu
build=${1:?usage: bench/pack/run.sh <build-dir>}
cli=$(cd "$build" && pwd)/bin/varnock-cli
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$cli" ] || { echo "bench/pack: $cli not built" >&2; exit 2; }
for tool in zip unzip python3; do
  command -v $tool >/dev/null || { echo "bench/pack: $tool missing" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnock-bench-pack.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/small" "$work/mixed" "$work/big" "$work/tmp"

python3 "$here/releases.py" "$work"
# The files just written go to the disk now, not while a tool is measured.
sync

# Runs a command; prints "<wall seconds> <seconds until the archive was
# packed> <peak KiB>" (packed.py tells when).
measure() {
  python3 - "$here" "$work" "$@" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[1])
from packed import run_watched
work, cmd = sys.argv[2], sys.argv[3:]
wall, packed, status, usage, peak = run_watched(cmd, work, env=dict(os.environ, TMPDIR=os.path.join(work, 'tmp')))
if status != 0:
    sys.exit('%s failed with %d' % (cmd[0], status))
print('%.3f %.3f %d' % (wall, packed, peak))
PY
}

run_case() {
  label=$1 folder=$2
  rm -f "$work/v.zip" "$work/z.zip"
  # The file list goes through a file: thousands of names outgrow no limit.
  (cd "$folder" && find . -type f | sort | sed "s|^\./||") > "$work/list"
  set -- $(cd "$folder" && measure sh -c 'xargs -d "\n" "$0" pack --archive "$1" < "$2"' "$cli" "$work/v.zip" "$work/list")
  v_wall=$1 v_pack=$2 v_peak=$3
  set -- $(cd "$folder" && measure zip -9 -D -q -r "$work/z.zip" .)
  z_wall=$1
  set -- $(measure unzip -tq "$work/v.zip")
  u_wall=$1
  unzip -tq "$work/v.zip" >/dev/null
  python3 - "$label" "$folder" "$v_pack" "$v_wall" "$z_wall" "$u_wall" "$v_peak" "$work/v.zip" "$work/z.zip" <<'PY'
import os, struct, sys, zipfile
label, folder, v_pack, v_wall, z_wall, u_wall, peak, v_zip, z_zip = sys.argv[1:]
v_pack, v_wall, z_wall, u_wall = map(float, (v_pack, v_wall, z_wall, u_wall))
v_test = v_wall - v_pack
v_size, z_size = os.path.getsize(v_zip), os.path.getsize(z_zip)
peak_mib = int(peak) / 1024
files = [os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs]
def row(name, value, target, ok):
    print('  %-38s %-28s target %-10s %s' % (name, value, target, 'ok' if ok else 'MISSED'))
print('%s: %d files, %d bytes' % (label, len(files), sum(os.path.getsize(f) for f in files)))
print('  varnock pack %.2f s + test %.2f s = %.2f s; zip -9 %.2f s; unzip -tq %.2f s'
      % (v_pack, v_test, v_wall, z_wall, u_wall))
row('pack and test wall / zip -9 wall', '%.3f' % (v_wall / z_wall), '<= 0.53', v_wall / z_wall <= 0.53)
print('  %-38s %.3f' % ('pack alone / zip -9 wall', v_pack / z_wall))
row('archive size / zip -9 size', '%d / %d = %.4f' % (v_size, z_size, v_size / z_size), '<= 1', v_size <= z_size)
with zipfile.ZipFile(z_zip) as z, open(z_zip, 'rb') as f:
    extra = 0
    for info in z.infolist():
        f.seek(info.header_offset + 28)
        extra += struct.unpack('<H', f.read(2))[0] + len(info.extra)
print('  (zip -9 spends %d bytes on extra fields; without them it would be %d)' % (extra, z_size - extra))
row('test pass / unzip -tq', '%.3f' % (v_test / u_wall), '<= 1.5', v_test / u_wall <= 1.5)
row('peak memory', '%.1f MiB' % peak_mib, '< 48 MiB', peak_mib < 48)
PY
}

echo "bench/pack on $(nproc) cores"
run_case "many small files" "$work/small"
run_case "mixed (two libraries and small files)" "$work/mixed"
run_case "one 500 MB file" "$work/big"
