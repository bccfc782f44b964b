#!/usr/bin/env bash
# A self-contained headless session for the panel: a private X server
# (Xvfb), a private session bus and the panel. Ctrl+C stops everything that
# was started here.
#   scripts/headless-demo.sh PANEL_BINARY
set -euo pipefail
panel="$1"
# shellcheck source=scripts/lib/session.sh
source "$(dirname "$0")/lib/session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tarnel-demo.XXXXXX")
# stop_all STATUS: stops everything started here and exits with STATUS. The
# exit matters: a trap that only returned would go back to the waiting loop
# below, and a second Ctrl+C would be needed.
stop_all() {
    trap - INT TERM EXIT
    echo
    echo "Stopping the headless session..."
    [ -z "${demo_pid:-}" ] || kill "$demo_pid" 2>/dev/null || true
    if [ -n "${panel_pid:-}" ]; then kill "$panel_pid" 2>/dev/null || true; fi
    session_stop
    rm -rf "$work"
    exit "$1"
}
trap 'stop_all 130' INT
trap 'stop_all 143' TERM
trap 'stop_all $?' EXIT

session_start_x "$work" xvfb 1280x800
session_start_bus "$work"

"$panel"
for _ in $(seq 1 50); do
    panel_pid=$(cat /tmp/fcitx-tarnel.pid 2>/dev/null || true)
    [ -n "$panel_pid" ] && kill -0 "$panel_pid" 2>/dev/null && break
    sleep 0.1
done

if [ -x "$(dirname "$0")/demo-scene.sh" ]; then
    # In the background, so that a signal meanwhile is handled at once rather
    # than after the scene; the scene stops its own fcitx when it ends.
    "$(dirname "$0")/demo-scene.sh" "$work" &
    demo_pid=$!
    wait "$demo_pid" || echo "(the demo scene could not be played)"
    demo_pid=
fi

echo "Headless session: no desktop was found, so the panel runs on its own X server."
echo "  DISPLAY=$DISPLAY"
echo "  DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
echo "  panel pid: ${panel_pid:-?}"
echo "  log: $HOME/.local/tarnel/log.txt"
echo "Press Ctrl+C to stop the panel, the X server and the bus."
# wait returns as soon as a signal arrives; a foreground sleep would hold
# the trap back until it ended.
sleep infinity &
session_pids+=($!)
wait $!
