# shellcheck shell=bash
# A throw-away desktop for the picture scripts: sourced, not run.
#
# The caller keeps the array `pids` (processes to stop, in start order) and a
# work directory, and stops what it started in its own EXIT trap.

# stop_desktop WORK: stops what was started, newest first, and removes WORK;
# for an EXIT trap.
stop_desktop() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
        wait "${pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$1"
}

# wait_for TRIES COMMAND...: retries every 0.1 s; fails when every try failed.
wait_for() {
    local tries=$1
    shift
    for _ in $(seq 1 "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# start_xvfb WORK WxH: a private X server with the record and test extensions
# on the first free display (-displayfd, so parallel runs never race for one);
# exports DISPLAY.
start_xvfb() {
    local work=$1 size=$2
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp +extension RECORD +extension XTEST \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 100 test -s "$work/display" || { echo "Xvfb did not come up" >&2; return 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# start_backdrop: a desktop-like background, and a compositing manager where
# one is installed, so translucent corners come out as on a desktop (without
# one they are black).
start_backdrop() {
    xsetroot -solid '#5b7fa6'
    if command -v xcompmgr >/dev/null; then
        xcompmgr >/dev/null 2>&1 &
        pids+=($!)
    fi
}

# start_session_bus WORK: a private session bus; exports its address.
start_session_bus() {
    local work=$1
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
    export DBUS_SESSION_BUS_ADDRESS
    pids+=("$(head -n1 "$work/bus.pid")")
}

# start_trayhost BUILD WORK: a tray strip at the top right of the screen; its
# log ($WORK/tray.log) reports "ready" and, once an icon docks, "docked".
start_trayhost() {
    local build=$1 work=$2
    "$build/bin/tarnel-trayhost" 1080 0 200 32 >"$work/tray.log" &
    pids+=($!)
    wait_for 50 grep -q '^ready' "$work/tray.log" || { echo "tray host did not start" >&2; return 1; }
}

# host_call METHOD [ARGS...]: a call on the panel's host service.
host_call() {
    local method=$1
    shift
    dbus-send --session --print-reply --dest=com.tarnel.host / "com.tarnel.host.$method" "$@"
}
