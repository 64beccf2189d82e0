#!/usr/bin/env bash
# Builds the Win32 sources of src/platform with MinGW-w64 and runs their
# probe and the INI oracle under Wine. Usage: scripts/windows-check.sh [build folder]
# (default build-windows-check). Needs x86_64-w64-mingw32-g++-posix and wine64
# (scripts/wine-run.sh finds it).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows-check}
mkdir -p "$build"
build=$(cd "$build" && pwd)

cmake -S "$root/tests/windows" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build" -j"${JOBS:-2}"

# A private Wine prefix, without the Mono and Gecko installers it would
# otherwise offer, and without Wine's own chatter.
run_wine() { "$root/scripts/wine-run.sh" --prefix "$build/wineprefix" "$@"; }
rm -rf "$build/probe-work"

# Wine shows the Unix root as drive Z:.
expected="Z:${build//\//\\}\\"
echo "windows-check: running PlatformProbe.exe under Wine"
status=0
run_wine "$build/PlatformProbe.exe" "$expected" 2>"$build/probe-stderr.txt" | tr -d '\r' || status=$?
if [ "$status" -ne 0 ]; then
  echo "windows-check: the probe failed ($status); its error output:" >&2
  grep -v '^$' "$build/probe-stderr.txt" >&2 || true
  exit 1
fi

# The INI oracle hands Windows-1251 bytes to the system's ANSI calls, so
# Wine's ANSI page must be Windows-1251: Wine takes it from the Unix locale,
# a Russian one here, built into the build folder (so the system's locales
# stay as they are). Without it the oracle leaves out the cases above 0x7F
# and names them.
locales="$build/locale"
if [ ! -f "$locales/ru_RU.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$locales"
  localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" >/dev/null 2>&1 ||
    echo "windows-check: no ru_RU.UTF-8 locale (is the locales package there?)" >&2
fi
rm -rf "$build/ini-oracle"
echo "windows-check: running IniOracle.exe under Wine"
status=0
LOCPATH="$locales" LC_ALL=ru_RU.UTF-8 run_wine "$build/IniOracle.exe" 2>"$build/oracle-stderr.txt" |
  tr -d '\r' || status=$?
if [ "$status" -ne 0 ]; then
  echo "windows-check: the INI oracle failed ($status); its error output:" >&2
  grep -v '^$' "$build/oracle-stderr.txt" >&2 || true
  exit 1
fi
echo "windows-check: passed"
