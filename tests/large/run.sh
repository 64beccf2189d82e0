#!/bin/sh
# The archive limits with real files, too slow and too large for `make
# test`: 70,000 small files and one 4.5 GiB sparse file at level 9, then
# the large file stored (level 0) among small ones, so that entries start
# past 4 GiB. unzip -t, 7z t, bsdtar -tf and Python's zipfile must accept
# both archives. Needs about 10 GiB free under $TMPDIR (else /tmp); all it
# writes is removed at the end. Usage: tests/large/run.sh <build-dir>
set -eu
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
cli="$build/bin/varnock-cli"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 2; }
for tool in unzip 7z bsdtar python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

root="${TMPDIR:-/tmp}"
free_kib=$(df -Pk "$root" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((10 * 1024 * 1024)) ]; then
  echo "less than 10 GiB free under $root" >&2
  exit 2
fi
work="$(mktemp -d "$root/varnock-large.XXXXXX")"
trap 'rm -rf "$work"' EXIT INT TERM

started=$(date +%s)
step() {
  now=$(date +%s)
  echo "-- $1 ($((now - started)) s)"
  started=$now
}

big_size=4831838208  # 4.5 GiB
mkdir -p "$work/src/many"
python3 - "$work/src" "$big_size" <<'PY'
import os, sys
src, big = sys.argv[1], int(sys.argv[2])
for i in range(70000):
    with open(os.path.join(src, 'many', '%05d' % i), 'w') as f:
        f.write('file %d\n' % i)
for name in ('a.txt', 'b.txt', 'c.txt'):
    with open(os.path.join(src, name), 'w') as f:
        f.write(name * 100)
# Sparse, with bytes at its start, across the 4 GiB mark and at its end.
with open(os.path.join(src, 'big.img'), 'wb') as f:
    f.truncate(big)
    for at, text in ((0, b'start'), ((1 << 32) - 3, b'across'), (big - 3, b'end')):
        f.seek(at)
        f.write(text)
PY
step "made 70,000 small files and a sparse file of $big_size bytes"

check() {
  archive="$1"
  count="$2"
  shift 2
  ls -l "$archive"
  python3 "$here/check.py" "$archive" "$work/src" "$count" "$@"
  step "python zipfile"
  unzip -tq "$archive"
  step "unzip -t"
  out="$(7z t "$archive" 2>&1)" || { echo "$out"; exit 1; }
  echo "$out" | grep -q "Everything is Ok" || { echo "$out"; exit 1; }
  if echo "$out" | grep -Eq "WARNING|Warning|ERROR|Error"; then echo "$out"; exit 1; fi
  step "7z t: Everything is Ok"
  listed=$(bsdtar -tf "$archive" | wc -l)
  [ "$listed" -eq "$count" ] || { echo "bsdtar -tf lists $listed entries, not $count"; exit 1; }
  step "bsdtar -tf: $listed entries"
}

cd "$work/src"
"$cli" pack --archive ../all.zip --base . --level 9 big.img many/*
step "packed 70,001 files at level 9"
check "$work/all.zip" 70001
rm -f "$work/all.zip"

"$cli" pack --archive ../stored.zip --base . --level 0 a.txt big.img b.txt c.txt
step "packed the large file stored among three small ones"
check "$work/stored.zip" 4 --offset-past-4g
rm -f "$work/stored.zip"
echo "test-large: all readers accept both archives"
