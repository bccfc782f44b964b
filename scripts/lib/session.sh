# shellcheck shell=bash
# A private X server and a private session bus: the one place that starts
# them, for the tests (tests/support/isolate.sh), the headless demo and the
# picture scripts. Sourced, not run.
#
#   session_start_x WORK [KIND] [WxH]  a private X server; exports DISPLAY
#       KIND "xvfb" (default): Xvfb with one screen of WxH (default
#           1280x1024);
#       KIND "two-monitors": Xorg with the dummy video driver and two RandR
#           monitors side by side, 1280x1024 at +0+0 (primary) and 1920x1080
#           at +1280+0 (Xvfb cannot: even with +xinerama Qt sees one screen).
#           Xorg needs root and the packages xserver-xorg-core and
#           xserver-xorg-video-dummy.
#   session_start_bus WORK            a private session bus; exports
#                                     DBUS_SESSION_BUS_ADDRESS
#   session_stop                      stops every process in session_pids,
#                                     newest first; for an EXIT trap
#
# WORK is a directory of the caller's that receives the servers' logs and the
# Xorg configuration; the caller removes it. Both servers stay children of the
# calling shell (no daemon forks away), so a test runner that kills a test's
# process tree on a timeout stops them too. Callers add processes of their own
# to session_pids to stop them in the same sweep.

if ! declare -p session_pids >/dev/null 2>&1; then
    session_pids=()
fi

# wait_for TRIES COMMAND...: retries every 0.1 s; fails when every try failed.
wait_for() {
    local tries=$1
    shift
    for _ in $(seq 1 "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

session_stop() {
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pids[$i]}" 2>/dev/null || true
        wait "${session_pids[$i]}" 2>/dev/null || true
    done
    session_pids=()
}

# _session_wait_display WORK PID LOG TRIES: waits until the server started as
# PID has written its display number to WORK/display; exports DISPLAY. The
# server picks the first free display itself (-displayfd), so servers started
# in parallel never race for one.
_session_wait_display() {
    local work=$1 pid=$2 log=$3 tries=$4
    for _ in $(seq 1 "$tries"); do
        [ -s "$work/display" ] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "session: the X server failed:" >&2
            cat "$log" >&2
            return 1
        fi
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "session: the X server did not come up" >&2; return 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
}

# What every server gets. -noreset: by default a server resets when its last
# client leaves and refuses connections meanwhile, which makes programs that
# open and close display connections in quick succession flaky. RECORD and
# XTEST: the panel's event monitor and the on-screen keyboard use them.
_session_server_args=(-nolisten tcp -noreset +extension RECORD +extension XTEST)

_session_start_xvfb() {
    local work=$1 size=${2:-1280x1024}
    Xvfb -displayfd 3 -screen 0 "${size}x24" "${_session_server_args[@]}" \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    session_pids+=($!)
    _session_wait_display "$work" "$!" "$work/xvfb.log" 100
}

# The dummy driver's configuration: a 3200x1200 frame buffer to lay the two
# monitors out in, and nothing that reaches for the host's hardware (no input
# hotplug through udev, no second GPU, no VT switching, no zapping).
_session_write_xorg_conf() {
    cat >"$1" <<'EOF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "AutoAddGPU" "false"
    Option "AutoBindGPU" "false"
    Option "DontVTSwitch" "true"
    Option "DontZap" "true"
EndSection

Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection

Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection

Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 1200
    EndSubSection
EndSection
EOF
}

_session_start_two_monitors() {
    local work=$1
    if [ "$(id -u)" -ne 0 ]; then
        echo "session: the two-monitor session runs Xorg, which needs root" >&2
        return 1
    fi
    if ! command -v Xorg >/dev/null; then
        echo "session: the two-monitor session needs Xorg and its dummy driver" \
            "(xserver-xorg-core, xserver-xorg-video-dummy; scripts/install-deps.sh)" >&2
        return 1
    fi
    _session_write_xorg_conf "$work/xorg.conf"
    # A directory of our own in place of /etc/X11/xorg.conf.d, so that the
    # host's configuration snippets stay out; Xorg complains about an empty one.
    mkdir -p "$work/xorg.conf.d"
    echo '# no snippets: the whole configuration is in ../xorg.conf' >"$work/xorg.conf.d/none.conf"
    # -novtswitch -sharevts: no VT of its own, so it runs on a machine with no
    # console and leaves a real one alone.
    Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" \
        -logfile "$work/xorg.log" -novtswitch -sharevts "${_session_server_args[@]}" \
        3>"$work/display" >"$work/xorg.out" 2>&1 &
    session_pids+=($!)
    _session_wait_display "$work" "$!" "$work/xorg.out" 300 || return 1
    # The second output starts disconnected and without modes: give it one of
    # the modes the driver lists.
    if ! xrandr --addmode DUMMY1 1920x1080 ||
        ! xrandr --output DUMMY0 --mode 1280x1024 --pos 0x0 --primary \
            --output DUMMY1 --mode 1920x1080 --pos 1280x0; then
        echo "session: xrandr could not lay out the two monitors:" >&2
        xrandr >&2
        return 1
    fi
    if [ "$(xrandr --listmonitors | head -n1)" != "Monitors: 2" ]; then
        echo "session: the X server does not show two monitors:" >&2
        xrandr --listmonitors >&2
        return 1
    fi
}

session_start_x() {
    local work=$1 kind=${2:-xvfb}
    case "$kind" in
    xvfb) _session_start_xvfb "$work" "${3:-}" ;;
    two-monitors) _session_start_two_monitors "$work" ;;
    *)
        echo "session: unknown kind of session '$kind' (xvfb, two-monitors)" >&2
        return 1
        ;;
    esac
}

# The bus stays in the foreground of its own process (--nofork), a child of
# the caller like the X server. Its messages (service activations) go to
# WORK/bus.log.
session_start_bus() {
    local work=$1
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/bus.log" 2>&1 &
    session_pids+=($!)
    local pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/bus" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/bus" ]; then
        echo "session: the session bus did not start:" >&2
        cat "$work/bus.log" >&2
        return 1
    fi
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
    export DBUS_SESSION_BUS_ADDRESS
}
