#!/usr/bin/env bash
# Runs one test program in a world of its own: a fresh HOME, its own Xvfb
# server and its own private session bus. Everything is removed afterwards.
#   isolate.sh PROGRAM [ARGS...]
set -u

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnel-test.XXXXXX") || exit 1
xpid=""
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/run"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export TMPDIR="$work/tmp"
export TARNEL_TEST_WORKDIR="$work"
mkdir -p "$HOME/.local/tarnel" "$TMPDIR" "$XDG_CONFIG_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset DESKTOP_SESSION SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY \
      XAUTHORITY GTK_IM_MODULE QT_IM_MODULE XMODIFIERS
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8

# Let Xvfb pick a free display itself and tell us which one: no races between
# tests running in parallel. -noreset: by default the server resets when its
# last client leaves and refuses connections meanwhile, which makes tests that
# open and close display connections in quick succession flaky.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension RECORD \
     +extension XTEST 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xpid" 2>/dev/null || { echo "isolate: Xvfb failed:"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.05
done
[ -s "$work/display" ] || { echo "isolate: Xvfb did not come up"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

dbus-run-session -- "$@"
