#!/usr/bin/env bash
# Starts and stops a real fcitx 4 with one X client for end-to-end tests. Runs
# inside a test's isolate.sh world (private HOME, X server, session bus).
#
#   fcitx-session.sh start DIR [GEOMETRY]
#                                  seed ~/.config/fcitx, start fcitx and an
#                                  xterm client (at GEOMETRY, an X geometry,
#                                  default 80x10+100+100); DIR receives
#                                  fcitx.pid, xterm.pid, window (X window id),
#                                  client.txt (everything the client
#                                  received), fcitx.log
#   fcitx-session.sh activate DIR  focus the client and switch it to wubi
#   fcitx-session.sh stop DIR      stop the client and fcitx
#
# What fcitx 4.2.9.9 needs to run headless and hand its UI to a kimpanel panel:
# - FCITX_NO_PRIVATE_DBUS=1, or it forks a bus of its own and the panel on the
#   test's bus never hears from it;
# - under a C locale wubi is left disabled, so the profile is seeded with
#   IMName=wubi and EnabledIMList=fcitx-keyboard-us:True,wubi:True;
# - input state is per window: the client must have the focus before
#   fcitx-remote -o / -s wubi act on it;
# - the client needs XMODIFIERS=@im=fcitx to open an input context;
# - a panel that takes "org.kde.impanel" after fcitx started gets nothing until
#   it emits PanelCreated2; fcitx then introspects /org/kde/impanel and, when
#   org.kde.impanel2 lists SetLookupTable, calls SetLookupTable/SetSpotRect.
set -u

cmd=${1:-}
dir=${2:-}
geometry=${3:-80x10+100+100}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start DIR [GEOMETRY] | activate DIR | stop DIR" >&2; exit 2; }
mkdir -p "$dir"

wait_for() { # wait_for TRIES COMMAND...: 0.1 s steps
    local tries=$1; shift
    for _ in $(seq 1 "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

fcitx_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -q '"org.fcitx.Fcitx'
}

case "$cmd" in
start)
    cfg="$HOME/.config/fcitx"
    mkdir -p "$cfg"
    if [ ! -f "$cfg/profile" ]; then
        printf '[Profile]\nIMName=wubi\nEnabledIMList=fcitx-keyboard-us:True,wubi:True\n' \
            >"$cfg/profile"
    fi
    FCITX_NO_PRIVATE_DBUS=1 fcitx -D -s 0 >"$dir/fcitx.log" 2>&1 &
    echo $! >"$dir/fcitx.pid"
    wait_for 100 fcitx_up || { echo "fcitx did not come up" >&2; cat "$dir/fcitx.log" >&2; exit 1; }
    wait_for 100 fcitx-remote || { echo "fcitx-remote does not answer" >&2; exit 1; }

    : >"$dir/client.txt"
    XMODIFIERS=@im=fcitx xterm -title tarnel-e2e-client -geometry "$geometry" \
        -e sh -c "stty -icanon -echo; exec cat > '$dir/client.txt'" >/dev/null 2>&1 &
    echo $! >"$dir/xterm.pid"
    # The viewable top-level window: focus can only go to a mapped window.
    wait_for 100 xdotool search --onlyvisible --limit 1 --name tarnel-e2e-client || {
        echo "client window did not appear" >&2; exit 1; }
    xdotool search --onlyvisible --limit 1 --name tarnel-e2e-client >"$dir/window"
    ;;
activate)
    win=$(cat "$dir/window")
    # No window manager in a test session: set the X input focus directly.
    xdotool windowfocus --sync "$win"
    wait_for 50 sh -c "[ \"\$(xdotool getwindowfocus)\" = '$win' ]"
    fcitx-remote -o
    fcitx-remote -s wubi
    wait_for 50 sh -c '[ "$(fcitx-remote)" = 2 ]'
    ;;
stop)
    if [ -f "$dir/xterm.pid" ]; then
        kill "$(cat "$dir/xterm.pid")" 2>/dev/null
    fi
    if [ -f "$dir/fcitx.pid" ]; then
        pid=$(cat "$dir/fcitx.pid")
        fcitx-remote -e >/dev/null 2>&1
        wait_for 30 sh -c "! kill -0 $pid" || kill "$pid" 2>/dev/null
        wait_for 30 sh -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$dir/fcitx.pid" "$dir/xterm.pid"
    ;;
*)
    echo "unknown command $cmd" >&2; exit 2;;
esac
exit 0
