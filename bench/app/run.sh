#!/bin/sh
# Start-up to a shown window, offscreen, with the shipped data and
# templates: the median of several fresh processes. Usage: run.sh <build-dir>
set -e
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
bench="$build/bin/app_startup_bench"
if [ ! -x "$bench" ]; then
  cmake --build "$build" --target app_startup_bench >/dev/null
fi
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cp -r "$root/assets/Data" "$root/assets/Templates" "$folder/"
mkdir -p "$folder/Output" "$folder/Projects"
runs=15
times=""
walls=""
i=0
while [ $i -lt $runs ]; do
  t0=$(date +%s%N)
  ms=$(QT_QPA_PLATFORM=offscreen "$bench" "$folder/" 2>/dev/null)
  t1=$(date +%s%N)
  times="$times $ms"
  walls="$walls $(( (t1 - t0) / 1000000 ))"
  i=$((i + 1))
done
median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "window start-up, entry to shown (ms, median of $runs): $(median "$times")"
echo "whole process, exec to exit (ms, median of $runs):     $(median "$walls")"
echo "budget: well under 500 ms"
