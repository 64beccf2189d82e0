#!/bin/sh
# Runs clang-tidy with the root's .clang-tidy over the project's own sources
# in a build folder's compile database (src/, tests/, bench/, fuzz/; not what
# the build generates), JOBS at a time. Prints only the files with findings
# and fails when there is any. Usage: scripts/tidy.sh [build folder]
# (default build).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
[ -f "$build/compile_commands.json" ] || {
  echo "tidy: no compile_commands.json in $build (configure it first)" >&2
  exit 2
}

# One file once, though several programs compile it (the fuzz support).
files=$(python3 - "$build/compile_commands.json" "$root" <<'EOF'
import json, os, sys
database, root = sys.argv[1], sys.argv[2]
own = tuple(os.path.join(root, folder) + os.sep for folder in ("src", "tests", "bench", "fuzz"))
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(own) and path not in seen:
        seen.add(path)
        print(path)
EOF
)
count=$(printf '%s\n' "$files" | wc -l)
echo "tidy: $count sources, ${JOBS:-2} at a time"

# The database holds GCC's flags: clang knows no -Wno-restrict, and the
# compiler's warnings (-Werror in CI's build) are not clang-tidy's to report.
printf '%s\n' "$files" | xargs -r -d '\n' -n1 -P"${JOBS:-2}" sh -c '
  out=$(clang-tidy -p "$0" --quiet --warnings-as-errors="*" --header-filter="^$1/(src|tests|bench|fuzz)/" \
        --extra-arg=-Wno-error --extra-arg=-Wno-unknown-warning-option "$2" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -v " warnings\? generated\.$"
  exit 1' "$build" "$root" || {
  echo "tidy: findings above" >&2
  exit 1
}
echo "tidy: no findings"
