#!/usr/bin/env bash
# Screenshots of the on-screen keyboard for the README, taken under a private
# X server with a throw-away HOME:  scripts/screenshots-keyboard.sh [OUTDIR]
# Builds its picture program (vk_screenshot) with scripts/build.sh unless
# BUILD_DIR points at a tree where it is already built.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
build=${BUILD_DIR:-build}
if [ -z "${BUILD_DIR:-}" ]; then
    scripts/build.sh vk_screenshot
fi
out=$(realpath -m "$out")
source scripts/lib/desktop.sh
work=$(mktemp -d)
trap 'stop_desktop "$work"' EXIT
session_start_x "$work" xvfb 1280x1024

mkdir -p "$work/home/.local/tarnel"
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" \
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    "$build/bin/vk_screenshot" "$out" keyboard-pc=0 keyboard-greek=1 keyboard-hiragana=5
echo "saved: $out/keyboard-pc.png $out/keyboard-greek.png $out/keyboard-hiragana.png"
