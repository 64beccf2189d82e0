#!/usr/bin/env bash
# Reads back, with the outside readers (Python's zipfile, unzip, 7z, bsdtar),
# every archive that the tests left in DIR: the Windows build of the tests
# cannot run those readers, so under VARNOCK_READBACK_DIR=DIR each check
# leaves a folder there with the archive and a manifest of what it must hold.
# Exits non-zero when any folder fails (or DIR holds none), naming each.
set -euo pipefail

if [[ $# -ne 1 || ! -d $1 ]]; then
  echo "usage: $0 DIR (the VARNOCK_READBACK_DIR of a Windows test run)" >&2
  exit 2
fi
readers="$(cd "$(dirname "$0")/../tests/support" && pwd)/zip_readers.py"
for tool in python3 unzip 7z bsdtar; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (make deps installs it)" >&2; exit 2; }
done

checked=0
failed=0
while IFS= read -r -d '' manifest; do
  folder=$(dirname "$manifest")
  checked=$((checked + 1))
  if ! output=$(python3 "$readers" "$folder" 2>&1); then
    failed=$((failed + 1))
    echo "FAILED ${folder#"$1"/}:"
    printf '%s\n' "$output" | sed 's/^/    /'
  fi
done < <(find "$1" -name manifest.json -print0 | sort -z)

if [[ $checked -eq 0 ]]; then
  echo "$0: no case in $1" >&2
  exit 1
fi
echo "$((checked - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
