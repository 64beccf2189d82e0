#!/bin/sh
# Runs every benchmark: each bench/<name>/run.sh gets the build folder.
set -e
build="$(cd "$1" && pwd)"
for script in bench/*/run.sh; do
  [ -x "$script" ] || continue
  echo "== $script"
  "$script" "$build"
done
