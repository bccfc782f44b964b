# shellcheck shell=bash
# A throw-away desktop for the picture scripts: sourced, not run. The X server
# and the session bus come from session.sh (session_start_x,
# session_start_bus); this adds what a desktop shows around the panel.
#
# Every process started here goes into session_pids, so that the caller's
# EXIT trap stops them all with session_stop (or stop_desktop).

# shellcheck source=scripts/lib/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# stop_desktop WORK: stops what was started, newest first, and removes WORK;
# for an EXIT trap.
stop_desktop() {
    session_stop
    rm -rf "$1"
}

# start_backdrop: a desktop-like background, and a compositing manager where
# one is installed, so translucent corners come out as on a desktop (without
# one they are black).
start_backdrop() {
    xsetroot -solid '#5b7fa6'
    if command -v xcompmgr >/dev/null; then
        xcompmgr >/dev/null 2>&1 &
        session_pids+=($!)
    fi
}

# start_trayhost BUILD WORK: a tray strip at the top right of the screen; its
# log ($WORK/tray.log) reports "ready" and, once an icon docks, "docked".
start_trayhost() {
    local build=$1 work=$2
    "$build/bin/tarnel-trayhost" 1080 0 200 32 >"$work/tray.log" &
    session_pids+=($!)
    wait_for 50 grep -q '^ready' "$work/tray.log" || { echo "tray host did not start" >&2; return 1; }
}

# host_call METHOD [ARGS...]: a call on the panel's host service.
host_call() {
    local method=$1
    shift
    dbus-send --session --print-reply --dest=com.tarnel.host / "com.tarnel.host.$method" "$@"
}
