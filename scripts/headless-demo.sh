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
stop_all() {
    trap - INT TERM EXIT
    echo
    echo "Stopping the headless session..."
    if [ -n "${panel_pid:-}" ]; then kill "$panel_pid" 2>/dev/null || true; fi
    session_stop
    rm -rf "$work"
}
trap stop_all INT TERM EXIT

session_start_x "$work" xvfb 1280x800
session_start_bus "$work"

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
