#!/bin/sh
# The archive limits with real files, too slow and too large for `make
# test`: 70,000 small files and one 4.5 GiB sparse file at level 9; the
# large file stored (level 0) among small ones, so that entries start past
# 4 GiB; a file of exactly 4,294,967,295 bytes stored before another; the
# large file deflated among small ones, where only its size needs Zip64.
# unzip -t, 7z t, bsdtar -tf, Python's zipfile and Perl's Archive::Zip must
# accept every archive. Needs about 10 GiB free under $TMPDIR (else /tmp);
# all it writes is removed at the end. Usage: tests/large/run.sh <build-dir>
set -eu
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
cli="$build/bin/varnock-cli"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 2; }
for tool in unzip 7z bsdtar python3 perl; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
perl -MArchive::Zip -e 1 2>/dev/null || { echo "Perl's Archive::Zip is needed (libarchive-zip-perl)" >&2; exit 2; }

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
# Exactly as large as a 32-bit size field can say, ending in bytes of its own.
with open(os.path.join(src, 'edge.bin'), 'wb') as f:
    f.truncate(0xFFFFFFFF)
    f.seek(0xFFFFFFFF - 4)
    f.write(b'edge')
with open(os.path.join(src, 'after.txt'), 'w') as f:
    f.write('after the edge\n')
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
  # Archive::Zip finds the entries' Zip64 fields only behind a Zip64 end
  # record: without one it lists a size of 4 GiB or more as 4,294,967,295.
  perl -MArchive::Zip=:ERROR_CODES -e '
    my $zip = Archive::Zip->new;
    $zip->read($ARGV[0]) == AZ_OK or die "Archive::Zip cannot read $ARGV[0]\n";
    print $_->fileName, "\t", $_->uncompressedSize, "\t", $_->compressedSize, "\n" for $zip->members;
  ' "$archive" >"$work/perl.txt"
  python3 - "$archive" "$work/perl.txt" <<'PY'
import sys, zipfile
infos = zipfile.ZipFile(sys.argv[1]).infolist()
listed = [line.rstrip('\n').split('\t') for line in open(sys.argv[2], encoding='utf-8')]
want = [[i.filename, str(i.file_size), str(i.compress_size)] for i in infos]
if listed != want:
    bad = next((l, w) for l, w in zip(listed + [None] * len(want), want) if l != w)
    sys.exit('FAIL Archive::Zip lists %s where the archive says %s' % bad)
PY
  step "perl Archive::Zip: the same names and sizes"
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

# A size of exactly 0xFFFFFFFF stands in the Zip64 field, and so the entry
# behind it, which starts past 4 GiB, is read right by every reader.
"$cli" pack --archive ../edge.zip --base . --level 0 edge.bin after.txt
step "packed a file of 4,294,967,295 bytes stored, and one after it"
check "$work/edge.zip" 2 --offset-past-4g
rm -f "$work/edge.zip"

# Deflated, the large file's size alone needs Zip64: the end record could
# hold the rest, and the Zip64 end record comes along all the same.
"$cli" pack --archive ../deflated.zip --base . --level 1 a.txt big.img b.txt c.txt
step "packed the large file deflated among three small ones"
check "$work/deflated.zip" 4
rm -f "$work/deflated.zip"
echo "test-large: all readers accept every archive"
