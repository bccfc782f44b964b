#!/usr/bin/env bash
# Screenshots of the status toolbar (extended and collapsed) and the tray
# icon for the README, taken from the real panel under a private X server, a
# private session bus and a small tray host, with a throw-away HOME:
#   scripts/screenshots-toolbar.sh [OUTDIR]
# Builds what it needs with scripts/build.sh unless BUILD_DIR points at a
# tree where it is already built. The panel takes the machine-wide lock
# /tmp/fcitx-tarnel.pid: stop a running panel first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
build=${BUILD_DIR:-build}
if [ -z "${BUILD_DIR:-}" ]; then
    scripts/build.sh tarnel-panel tarnel-trayhost tarnel-artwork
fi
build=$(realpath "$build")
out=$(realpath -m "$out")
mkdir -p "$out"
work=$(mktemp -d)
source scripts/lib/desktop.sh
cleanup() {
    if [ -n "${panel_pid:-}" ]; then kill "$panel_pid" 2>/dev/null || true; fi
    stop_desktop "$work"
}
trap cleanup EXIT

session_start_x "$work" xvfb 1280x800
export HOME="$work/home" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset DESKTOP_SESSION
mkdir -p "$HOME/.local/tarnel"
cp -r "$build/generated/skel/." "$HOME/.local/tarnel/"
start_backdrop
session_start_bus "$work"
start_trayhost "$build" "$work"

"$build/bin/tarnel-panel"
wait_for 100 host_call slot_dbus_test string:up || { echo "panel did not start" >&2; exit 1; }
panel_pid=$(cat /tmp/fcitx-tarnel.pid)

# The engine reports itself, then fcitx says the engine is the current input
# method: the tray icon docks and the toolbar shows.
host_call slot_dbus_switch_tarnel int32:0 >/dev/null || echo "engine switch failed" >&2
wait_for 50 grep -q '^docked' "$work/tray.log" || echo "tray icon did not dock" >&2
kim_signal() {
    dbus-send --session --type=signal /kimpanel "org.kde.kimpanel.inputmethod.$1" "${@:2}"
}
kim_signal RegisterProperties 'array:string:/Fcitx/im:青禾五笔:tarnel:青禾五笔,/Fcitx/fullwidth:半角:fcitx-fullwidth-inactive:全角,/Fcitx/punc:中文标点:fcitx-punc-active:标点'
kim_signal UpdateProperty string:"/Fcitx/im:青禾五笔:tarnel:青禾五笔"

toolbar_id() { xwininfo -root -tree | awk '/"IndicateWin"/ {print $1; exit}'; }
has_toolbar() { [ -n "$(toolbar_id)" ]; }
wait_for 50 has_toolbar || { echo "toolbar window not found" >&2; exit 1; }
win=$(toolbar_id)
wait_for 50 sh -c "xwininfo -id $win | grep -q IsViewable"

# Extended (auto-expand is off by default), then collapsed with a click on
# the extend button at the skin's place for it.
sleep 0.5
geom=$(xwininfo -id "$win")
x=$(echo "$geom" | awk '/Absolute upper-left X/ {print $4}')
y=$(echo "$geom" | awk '/Absolute upper-left Y/ {print $4}')
w=$(echo "$geom" | awk '/Width:/ {print $2}')
h=$(echo "$geom" | awk '/Height:/ {print $2}')
import -window root -crop "$((w + 16))x$((h + 16))+$((x - 8))+$((y - 8))" +repage "$out/toolbar-extended.png"

xdotool mousemove "$((x + 42))" "$((y + 20))" click 1
wait_for 50 sh -c "[ \"\$(xwininfo -id $win | awk '/Width:/ {print \$2}')\" != $w ]"
sleep 0.3
w2=$(xwininfo -id "$win" | awk '/Width:/ {print $2}')
xdotool mousemove 640 400
sleep 0.3
import -window root -crop "$((w2 + 16))x$((h + 16))+$((x - 8))+$((y - 8))" +repage "$out/toolbar-collapsed.png"

import -window root -crop 200x32+1080+0 +repage "$out/tray-icon.png"

# Geometry "WxH+X+Y" of the panel's open pop-up menu: a shown top-level
# window of the panel other than the toolbar, taller than the tray icon.
popup_geometry() {
    local id
    for id in $(xwininfo -root -tree | awk '/^     0x/ && /"tarnel-panel"/ && !/IndicateWin/ {print $1}'); do
        local info; info=$(xwininfo -id "$id")
        echo "$info" | grep -q IsViewable || continue
        local pw ph px py
        pw=$(echo "$info" | awk '/Width:/ {print $2}')
        ph=$(echo "$info" | awk '/Height:/ {print $2}')
        px=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
        py=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
        [ "$ph" -gt 40 ] && { echo "${pw}x${ph}+${px}+${py}"; return 0; }
    done
    return 1
}
# The tray menu, opened by a right click on the docked icon.
read -r _ _ ix iy iw ih < <(grep '^docked' "$work/tray.log" | head -n1)
xdotool mousemove "$((ix + iw / 2))" "$((iy + ih / 2))" click 3
if wait_for 50 popup_geometry; then
    sleep 0.3
    import -window root -crop 300x260+980+0 +repage "$out/tray-menu.png"
fi
no_popup() { ! popup_geometry; }
xdotool key Escape
wait_for 50 no_popup || true

# The panel's own menu, asked for with a right click on the toolbar; it
# opens at the pointer, flipped up and left near the screen's corner.
xdotool mousemove "$((x + 90))" "$((y + 20))" click 3
if wait_for 50 popup_geometry; then
    sleep 0.3
    IFS='x+' read -r mw mh mx my < <(popup_geometry)
    import -window root -crop "$((mw + 24))x$((mh + 24))+$((mx - 12))+$((my - 12))" +repage \
        "$out/context-menu.png"
fi
xdotool key Escape
host_call slot_dbus_panel_exit >/dev/null || true
echo "saved in $out: toolbar-extended.png toolbar-collapsed.png tray-icon.png tray-menu.png context-menu.png"
