#!/usr/bin/env bash
# Installs what is needed, builds, and starts the panel.
#  - In a desktop session (X display and session bus present) the panel starts
#    there and detaches, like it does when the session starts it.
#  - Without one, a self-contained headless session is started instead: Xvfb,
#    a private session bus and the panel. Ctrl+C stops everything it started.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
build_dir="${TARNEL_BUILD_DIR:-build}"
panel="$PWD/$build_dir/bin/tarnel-panel"
if [ -x "$build_dir/bin/tarnel-first-run" ]; then
    "$build_dir/bin/tarnel-first-run" --from "$PWD/$build_dir/generated/skel" ||
        echo "run.sh: the first-run copy reported errors (see above); going on" >&2
fi
mkdir -p "$HOME/.local/tarnel"

if [ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -z "${TARNEL_HEADLESS:-}" ]; then
    "$panel"
    echo "Panel started in this session. Log: $HOME/.local/tarnel/log.txt"
    echo "Stop it with: kill \$(cat /tmp/fcitx-tarnel.pid)"
    exit 0
fi

exec ./scripts/headless-demo.sh "$panel"
