#!/usr/bin/env bash
# A self-contained headless session for the panel: Xvfb, a private session
# bus and the panel. Ctrl+C stops everything that was started here.
#   scripts/headless-demo.sh PANEL_BINARY
set -euo pipefail
panel="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnel-demo.XXXXXX")
pids=()
stop_all() {
    trap - INT TERM EXIT
    echo
    echo "Stopping the headless session..."
    if [ -n "${panel_pid:-}" ]; then kill "$panel_pid" 2>/dev/null || true; fi
    for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop_all INT TERM EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset +extension RECORD +extension XTEST \
     3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
pids+=("$(head -n1 "$work/bus.pid")")

"$panel"
for _ in $(seq 1 50); do
    panel_pid=$(cat /tmp/fcitx-tarnel.pid 2>/dev/null || true)
    [ -n "$panel_pid" ] && kill -0 "$panel_pid" 2>/dev/null && break
    sleep 0.1
done

if [ -x "$(dirname "$0")/demo-scene.sh" ]; then
    "$(dirname "$0")/demo-scene.sh" "$work" || echo "(the demo scene could not be played)"
fi

echo "Headless session: no desktop was found, so the panel runs on its own X server."
echo "  DISPLAY=$DISPLAY"
echo "  DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
echo "  panel pid: ${panel_pid:-?}"
echo "  log: $HOME/.local/tarnel/log.txt"
echo "Press Ctrl+C to stop the panel, the X server and the bus."
while :; do sleep 1; done
