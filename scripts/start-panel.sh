#!/usr/bin/env bash
# Starts a built panel the way run.sh does: fills ~/.local/tarnel from the
# build's skeleton (never overwriting a file), then starts the panel in the
# desktop session, or in a self-contained headless one when there is no
# desktop (or TARNEL_HEADLESS is set).
#   scripts/start-panel.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "${1:?usage: start-panel.sh BUILD_DIR}")
scripts=$(dirname "$(realpath "$0")")
panel="$build_dir/bin/tarnel-panel"
[ -x "$panel" ] || { echo "start-panel: $panel is not built" >&2; exit 1; }
if [ -x "$build_dir/bin/tarnel-first-run" ]; then
    "$build_dir/bin/tarnel-first-run" --from "$build_dir/generated/skel" ||
        echo "start-panel: the first-run copy reported errors (see above); going on" >&2
fi
mkdir -p "$HOME/.local/tarnel"

if [ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -z "${TARNEL_HEADLESS:-}" ]; then
    "$panel"
    echo "Panel started in this session. Log: $HOME/.local/tarnel/log.txt"
    echo "Stop it with: kill \$(cat /tmp/fcitx-tarnel.pid)"
    exit 0
fi

exec "$scripts/headless-demo.sh" "$panel"
