#!/usr/bin/env bash
# Screenshots of the settings window for the README, taken under a private
# Xvfb with a throw-away HOME holding the user-data skeleton:
#   scripts/screenshots-settings.sh [OUTDIR]
# Builds the helper with scripts/dev-build.sh unless BUILD_DIR points at a
# tree where it is already built.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
build=${BUILD_DIR:-build}
if [ -z "${BUILD_DIR:-}" ]; then
    scripts/dev-build.sh settingwin_screenshot tarnel-skel
fi
out=$(realpath -m "$out")
work=$(mktemp -d)
xpid=""
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not come up" >&2; exit 1; }

mkdir -p "$work/home/.local/tarnel"
cp -r "$build/generated/skel/." "$work/home/.local/tarnel/"
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" DISPLAY=":$(head -n1 "$work/display")" \
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    "$build/bin/settingwin_screenshot" "$out"
echo "saved: $out/settings-common.png $out/settings-candidate-window.png $out/settings-soft-keyboard.png"
