#!/bin/sh
# Starts Varnock from the portable folder. Without the window program (or
# without a display), renders the sample project with varnock-cli instead.
set -e
dist="$1"
if [ -x "$dist/varnock" ] && { [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; }; then
  exec "$dist/varnock"
fi
if [ -x "$dist/varnock" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): rendering the sample project instead."
fi
"$dist/varnock-cli" render --project "$dist/Projects/sample.vkp" --out "$dist/Output" --force
echo "The sample project's NFO and file_id.diz are in $dist/Output/"
