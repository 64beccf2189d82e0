#!/bin/sh
# Installs the Debian packages that building, testing and running need,
# only those that are missing, so a machine that has them is not touched.
set -e
pkgs="cmake g++ make clang-format libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libstb-dev qt6-base-dev qt6-svg-dev libgl-dev
      fonts-dejavu-core console-setup-linux python3 zip unzip p7zip-full libarchive-tools desktop-file-utils
      shared-mime-info libglib2.0-bin cksfv time"
# `make fuzz` alone needs clang with its fuzzing and sanitizer runtimes.
[ "${1:-}" = fuzz ] && pkgs="$pkgs clang libclang-rt-14-dev"
# `make test-large` alone needs Perl's Archive::Zip, one more reader of the
# archives past the limits.
[ "${1:-}" = large ] && pkgs="$pkgs libarchive-zip-perl"
# `make tidy` alone needs clang-tidy.
[ "${1:-}" = tidy ] && pkgs="$pkgs clang-tidy"
# `make deb` and `make test-deb` alone need the Debian package tools,
# lintian, help2man for the man pages and rsvg-convert for the icon sizes.
[ "${1:-}" = deb ] && pkgs="$pkgs dpkg-dev lintian help2man librsvg2-bin"
# The Windows targets alone need MinGW-w64 and Wine, the locale sources
# for the Russian locale the INI oracle runs under, and an X display of
# their own for the window's tests under Wine.
[ "${1:-}" = windows ] && pkgs="$pkgs g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 locales xvfb"
missing=""
for p in $pkgs; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
