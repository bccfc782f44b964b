#!/usr/bin/env bash
# Plays a short typing scene in the headless session of run.sh and saves a
# screenshot of the candidate window drawn by the panel:
#   scripts/demo-scene.sh WORKDIR
# Expects DISPLAY and DBUS_SESSION_BUS_ADDRESS of a session where the panel
# already runs. Starts a real fcitx 4 with its Wubi table and an xterm client,
# plays the engine's "we are active" call, types a Wubi code and saves a PNG
# (path printed; TARNEL_DEMO_SCREENSHOT chooses where). fcitx keeps its files
# under WORKDIR, so the user's own fcitx setup is never touched.
set -euo pipefail
work="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
session="$root/tests/support/fcitx-session.sh"
shot="${TARNEL_DEMO_SCREENSHOT:-$work/candidate-window.png}"
code="${TARNEL_DEMO_CODE:-gl}"
fdir="$work/fcitx"
fhome="$work/fcitx-home"
mkdir -p "$fdir" "$fhome/.config"

in_fcitx_home() { HOME="$fhome" XDG_CONFIG_HOME="$fhome/.config" "$@"; }
wait_for() { # wait_for TRIES COMMAND...: 0.1 s steps
    local tries=$1; shift
    for _ in $(seq 1 "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}
name_on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -q "\"$1\""
}
candidate_window() { xdotool search --onlyvisible --name '^InputWin$' 2>/dev/null | head -n1; }
has_candidate_window() { [ -n "$(candidate_window)" ]; }

[ -x "$session" ] || { echo "demo: $session is missing" >&2; exit 1; }
command -v fcitx >/dev/null || { echo "demo: fcitx 4 is not installed" >&2; exit 1; }

in_fcitx_home "$session" start "$fdir"
stop_fcitx() { in_fcitx_home "$session" stop "$fdir" >/dev/null 2>&1 || true; }
[ -n "${TARNEL_DEMO_KEEP_FCITX:-}" ] || trap stop_fcitx EXIT

# The engine tells the panel that it became the active input method.
dbus-send --session --dest=com.tarnel.host --type=method_call --print-reply / \
    com.tarnel.host.slot_dbus_switch_tarnel int32:0 >/dev/null
wait_for 100 name_on_bus org.kde.impanel || { echo "demo: the panel did not take org.kde.impanel" >&2; exit 1; }

in_fcitx_home "$session" activate "$fdir"
xdotool type --delay 150 "$code"
wait_for 100 has_candidate_window || { echo "demo: no candidate window appeared" >&2; exit 1; }
# Give the window one more frame to paint after it was mapped.
sleep 0.5

# Crop to the client and the candidate window, with a margin.
eval "$(xdotool getwindowgeometry --shell "$(candidate_window)")"
cx=$X; cy=$Y; cw=$WIDTH; ch=$HEIGHT
eval "$(xdotool getwindowgeometry --shell "$(cat "$fdir/window")")"
left=$(( (cx < X ? cx : X) - 20 )); top=$(( (cy < Y ? cy : Y) - 20 ))
right=$(( (cx + cw > X + WIDTH ? cx + cw : X + WIDTH) + 20 ))
bottom=$(( (cy + ch > Y + HEIGHT ? cy + ch : Y + HEIGHT) + 20 ))
[ $left -lt 0 ] && left=0
[ $top -lt 0 ] && top=0
mkdir -p "$(dirname "$shot")"
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$shot"
echo "Candidate window screenshot: $shot"
