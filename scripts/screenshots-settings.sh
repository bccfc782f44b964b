#!/usr/bin/env bash
# Screenshots of the settings window for the README, taken under a private
# X server with a throw-away HOME holding the user-data skeleton:
#   scripts/screenshots-settings.sh [OUTDIR]
# Builds its picture program (settingwin_screenshot) with scripts/build.sh
# unless BUILD_DIR points at a tree where it is already built.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
build=${BUILD_DIR:-build}
if [ -z "${BUILD_DIR:-}" ]; then
    scripts/build.sh settingwin_screenshot tarnel-skel
fi
out=$(realpath -m "$out")
source scripts/lib/desktop.sh
work=$(mktemp -d)
trap 'stop_desktop "$work"' EXIT
session_start_x "$work" xvfb 1280x1024

mkdir -p "$work/home/.local/tarnel"
cp -r "$build/generated/skel/." "$work/home/.local/tarnel/"
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" \
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    "$build/bin/settingwin_screenshot" "$out"
echo "saved: $out/settings-common.png $out/settings-candidate-window.png $out/settings-soft-keyboard.png"
