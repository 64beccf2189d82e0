#!/bin/sh
# Runs every fuzz target for a set time: fuzz/run.sh <build-dir> [seconds].
# New inputs go to <build-dir>/fuzz-work/<target>, findings to
# <build-dir>/fuzz-findings/; the checked-in corpus is only read. Exits
# non-zero when any target found something.
set -u
build=${1:?usage: fuzz/run.sh <build-dir> [seconds]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
# Scratch files of the targets go to memory when the machine offers it.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
failed=""
for target in ini render project archive_test stored_name settings installation layout cli png psf_font; do
  program="$build/bin/fuzz_$target"
  work="$build/fuzz-work/$target"
  findings="$build/fuzz-findings"
  mkdir -p "$work" "$findings"
  dict=""
  [ -f "$here/$target.dict" ] && dict="-dict=$here/$target.dict"
  echo "== $target: $seconds s"
  # One core: the machine is shared. A pass that takes 10 s is a hang.
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" $dict "$work" "$here/corpus/$target" 2>"$build/fuzz-$target.log"; then
    failed="$failed $target"
    tail -n 40 "$build/fuzz-$target.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$target.log" | tail -n 2
done
if [ -n "$failed" ]; then
  echo "findings in:$failed (inputs in $build/fuzz-findings)"
  exit 1
fi
echo "no findings"
