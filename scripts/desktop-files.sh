#!/bin/sh
# Lays out the desktop entry, the .vkp file type and the icons of the source
# tree SOURCE as they go below a data folder, into SHARE.
# Usage: scripts/desktop-files.sh SOURCE SHARE
set -eu
root="${1:?usage: scripts/desktop-files.sh SOURCE SHARE}"
share="${2:?usage: scripts/desktop-files.sh SOURCE SHARE}"
mkdir -p "$share/applications" "$share/mime/packages" "$share/icons/hicolor/scalable/apps" \
  "$share/icons/hicolor/256x256/apps"
cp "$root/assets/desktop/varnock.desktop" "$share/applications/"
cp "$root/assets/desktop/varnock.xml" "$share/mime/packages/"
cp "$root/assets/icons/varnock.svg" "$share/icons/hicolor/scalable/apps/"
cp "$root/assets/icons/varnock.png" "$share/icons/hicolor/256x256/apps/"
