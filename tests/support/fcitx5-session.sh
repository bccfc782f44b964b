#!/usr/bin/env bash
# Starts and stops a real fcitx 5 (Debian's packages unpacked into a private
# root, scripts/lib/fcitx5-root.sh) with one X client, for end-to-end tests.
# Runs inside a test's isolate.sh world (private HOME, X server, session bus).
#
#   fcitx5-session.sh start DIR ROOT [GEOMETRY]
#                                  unpack fcitx 5 into ROOT when it is not
#                                  there yet, seed ~/.config/fcitx5, start
#                                  fcitx 5 and an xterm client (at GEOMETRY,
#                                  default 80x10+100+100); DIR receives
#                                  fcitx5.pid, xterm.pid, window (X window
#                                  id), client.txt (what the client
#                                  received), fcitx5.log
#   fcitx5-session.sh focus DIR    give the client the X input focus
#   fcitx5-session.sh activate DIR focus the client and switch it to Wubi
#   fcitx5-session.sh stop DIR     stop the client and fcitx 5
#
# What fcitx 5.0.21 needs here:
# - the profile names the input methods, keyboard-us and the Wubi table
#   "wbx"; without it a C locale gets the keyboard alone;
# - the client needs XMODIFIERS=@im=fcitx (fcitx 5's XIM server keeps the
#   name) to open an input context;
# - input state is per input context: the client must have the focus before
#   the controller's SetCurrentIM acts on it.
set -u

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || {
    echo "usage: $0 start DIR ROOT [GEOMETRY] | focus DIR | activate DIR | stop DIR" >&2
    exit 2
}
mkdir -p "$dir"
here=$(dirname "$(realpath "$0")")

wait_for() { # wait_for TRIES COMMAND...: 0.1 s steps
    local tries=$1
    shift
    for _ in $(seq 1 "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

controller() { # controller METHOD [ARGS...]
    local method=$1
    shift
    gdbus call --session -d org.fcitx.Fcitx5 -o /controller \
        -m "org.fcitx.Fcitx.Controller1.$method" "$@"
}

focus_client() {
    local win
    win=$(cat "$dir/window")
    # No window manager in a test session: set the X input focus directly.
    xdotool windowfocus --sync "$win"
    wait_for 50 sh -c "[ \"\$(xdotool getwindowfocus)\" = '$win' ]"
}

case "$cmd" in
start)
    root=${3:?start needs the fcitx 5 root}
    geometry=${4:-80x10+100+100}
    "$here/../../scripts/lib/fcitx5-root.sh" "$root" || exit 1
    cfg="${XDG_CONFIG_HOME:-$HOME/.config}/fcitx5"
    mkdir -p "$cfg"
    if [ ! -f "$cfg/profile" ]; then
        cat >"$cfg/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=wbx

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=wbx
Layout=

[GroupOrder]
0=Default
EOF
    fi
    (
        while IFS= read -r line; do export "${line?}"; done \
            < <("$here/../../scripts/lib/fcitx5-root.sh" env "$root")
        # The UI log lines say which interface fcitx 5 draws with.
        exec "$root/usr/bin/fcitx5" --verbose='default=5' >"$dir/fcitx5.log" 2>&1
    ) &
    echo $! >"$dir/fcitx5.pid"
    wait_for 150 controller CurrentUI || {
        echo "fcitx 5 did not come up" >&2
        cat "$dir/fcitx5.log" >&2
        exit 1
    }

    : >"$dir/client.txt"
    XMODIFIERS=@im=fcitx xterm -title tarnel-e2e-client -geometry "$geometry" \
        -e sh -c "stty -icanon -echo; exec cat > '$dir/client.txt'" >/dev/null 2>&1 &
    echo $! >"$dir/xterm.pid"
    wait_for 100 xdotool search --onlyvisible --limit 1 --name tarnel-e2e-client || {
        echo "client window did not appear" >&2
        exit 1
    }
    xdotool search --onlyvisible --limit 1 --name tarnel-e2e-client >"$dir/window"
    ;;
focus)
    focus_client
    ;;
activate)
    focus_client
    # The client's input context reaches fcitx 5 over XIM a moment after
    # the focus; SetCurrentIM acts on the focused one.
    wait_for 50 sh -c "gdbus call --session -d org.fcitx.Fcitx5 -o /controller \
        -m org.fcitx.Fcitx.Controller1.SetCurrentIM wbx >/dev/null &&
        gdbus call --session -d org.fcitx.Fcitx5 -o /controller \
        -m org.fcitx.Fcitx.Controller1.CurrentInputMethod | grep -q wbx"
    ;;
stop)
    if [ -f "$dir/xterm.pid" ]; then
        kill "$(cat "$dir/xterm.pid")" 2>/dev/null
    fi
    if [ -f "$dir/fcitx5.pid" ]; then
        pid=$(cat "$dir/fcitx5.pid")
        controller Exit >/dev/null 2>&1
        wait_for 30 sh -c "! kill -0 $pid" || kill "$pid" 2>/dev/null
        wait_for 30 sh -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$dir/fcitx5.pid" "$dir/xterm.pid"
    ;;
*)
    echo "unknown command $cmd" >&2
    exit 2
    ;;
esac
exit 0
