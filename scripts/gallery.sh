#!/usr/bin/env bash
# Regenerates every picture of the README gallery and of the quick-start
# page (help/help.html) from the current code:  scripts/gallery.sh [OUTDIR]
#
# Each picture is taken from the running panel on a private X server with a
# private session bus, a small tray host and a throw-away HOME holding the
# user-data skeleton; the candidate windows are typed into a real fcitx 4.
# The keyboard, toolbar and settings pictures come from their own scripts
# (scripts/screenshots-*.sh), which this one runs first.
#
# TARNEL_GALLERY_PARTS chooses what to take (default all of them):
# "others" (the scripts above), "candidate" (the typing scenes), "looks" (the
# candidate window and the toolbar in the "dark" skin, and at twice the
# pixels as a desktop scaled to 200 % shows them; the candidate window at
# 150 %), "tools" (the context menu's tool entries, lexicon toolbox, backup
# dialog, dictionary).
#
# Builds what it needs with scripts/build.sh unless BUILD_DIR points at a
# built tree. The panel takes the machine-wide lock /tmp/fcitx-tarnel.pid, so
# the script waits (up to a minute each time) while another panel runs; stop
# your own first. Rebuild afterwards so that the skeleton's help page picks up
# the new pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-docs/images}
if [ -z "${BUILD_DIR:-}" ]; then
    # The default lexicon belongs in the skeleton: the backup picture backs it up.
    scripts/build.sh tarnel-panel tarnel-first-run tarnel-skel tarnel-default-lexicon tarnel-trayhost \
        tarnel-artwork
    for helper in vk_screenshot settingwin_screenshot; do
        scripts/build.sh "$helper" >/dev/null 2>&1 || echo "gallery: cannot build $helper" >&2
    done
fi
build=$(realpath "${BUILD_DIR:-build}")
out=$(realpath -m "$out")
mkdir -p "$out"
export BUILD_DIR="$build"
parts=" ${TARNEL_GALLERY_PARTS:-others candidate looks tools} "
want() { [[ $parts == *" $1 "* ]]; }

# The panel lock is machine-wide: a panel started elsewhere (a test) must end
# before one of ours can start.
lock_free() { python3 -c 'import fcntl; f=open("/tmp/fcitx-tarnel.pid","a"); fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)' 2>/dev/null; }
wait_for_lock() {
    for _ in $(seq 1 600); do lock_free && return 0; sleep 0.1; done
    echo "gallery: another panel holds /tmp/fcitx-tarnel.pid" >&2
    return 1
}

# ---- the pictures other scripts own -----------------------------------------
for part in keyboard toolbar settings; do
    script="scripts/screenshots-$part.sh"
    if want others && [ -x "$script" ]; then
        wait_for_lock || true
        "$script" "$out" || echo "gallery: $script failed; its pictures are unchanged" >&2
    fi
done

# ---- a desktop of our own ----------------------------------------------------
source scripts/lib/desktop.sh
work=$(mktemp -d)
cleanup() {
    if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        host_call slot_dbus_panel_exit >/dev/null 2>&1 || true
    fi
    if [ -n "${fcitx_dir:-}" ]; then
        "$root/tests/support/fcitx-session.sh" stop "$fcitx_dir" >/dev/null 2>&1 || true
    fi
    stop_desktop "$work"
}
trap cleanup EXIT

name_on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames 2>/dev/null | grep -q "\"$1\""
}
# Mapped top-level windows, one id per line.
visible_windows() {
    xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; then echo "$id"; fi
    done
}
# geometry ID: sets X Y W H of a window in root coordinates.
geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    W=$(awk '/Width:/ {print $2}' <<<"$info")
    H=$(awk '/Height:/ {print $2}' <<<"$info")
}
# shoot FILE LEFT TOP RIGHT BOTTOM: a crop of the screen, kept on screen.
shoot() {
    local file=$1 l=$2 t=$3 r=$4 b=$5
    ((l < 0)) && l=0
    ((t < 0)) && t=0
    ((r > screen_w)) && r=$screen_w
    ((b > screen_h)) && b=$screen_h
    import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out/$file"
    echo "saved: $out/$file"
}
# shoot_windows FILE MARGIN ID...: the box around some windows, with a margin.
shoot_windows() {
    local file=$1 m=$2
    shift 2
    local l=99999 t=99999 r=0 b=0
    for id in "$@"; do
        geometry "$id"
        ((X < l)) && l=$X
        ((Y < t)) && t=$Y
        ((X + W > r)) && r=$((X + W))
        ((Y + H > b)) && b=$((Y + H))
    done
    shoot "$file" $((l - m)) $((t - m)) $((r + m)) $((b + m))
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
has_window() { [ -n "$(window_named "$1")" ]; }
# new_windows BEFORE: the visible windows that are not in the list BEFORE.
new_windows() { comm -13 <(sort <<<"$1") <(visible_windows | sort); }
has_new() { [ -n "$(new_windows "$1")" ]; }
toolbar_id() { xwininfo -root -tree | awk '/"IndicateWin"/ {print $1; exit}'; }
has_toolbar() { [ -n "$(toolbar_id)" ]; }

# The size of a high-density laptop screen: at 200 % the panel sees a 1280x800
# desktop, room enough for the candidate window at the caret.
screen_w=2560 screen_h=1600
session_start_x "$work" xvfb "${screen_w}x${screen_h}"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset DESKTOP_SESSION XMODIFIERS GTK_IM_MODULE QT_IM_MODULE
mkdir -p "$HOME/.local/tarnel" "$XDG_CONFIG_HOME"
"$build/bin/tarnel-first-run" --from "$build/generated/skel" >/dev/null
start_backdrop
session_start_bus "$work"
start_trayhost "$build" "$work"

start_panel() {
    wait_for_lock || exit 1
    "$build/bin/tarnel-panel"
    wait_for 150 host_call slot_dbus_test string:up || { echo "gallery: the panel did not start" >&2; exit 1; }
}
stop_panel() {
    local pid
    pid=$(cat /tmp/fcitx-tarnel.pid)
    host_call slot_dbus_panel_exit >/dev/null 2>&1 || true
    wait_for 100 sh -c "! kill -0 $pid" || true
}

# set_config KEY VALUE: one setting of config.ini, for the next start. The
# panel writes every setting when it first starts.
set_config() {
    local ini="$HOME/.local/tarnel/config/config.ini"
    if [ ! -f "$ini" ]; then
        start_panel
        stop_panel
    fi
    sed -i "s/^$1=.*/$1=$2/" "$ini"
}
kim_signal() { dbus-send --session --type=signal /kimpanel "org.kde.kimpanel.inputmethod.$1" "${@:2}"; }
# fcitx reports the engine as the current input method: the toolbar shows.
show_toolbar() {
    kim_signal RegisterProperties 'array:string:/Fcitx/im:青禾五笔:tarnel:青禾五笔,/Fcitx/fullwidth:半角:fcitx-fullwidth-inactive:全角,/Fcitx/punc:中文标点:fcitx-punc-active:标点'
    kim_signal UpdateProperty string:"/Fcitx/im:青禾五笔:tarnel:青禾五笔"
    wait_for 50 has_toolbar || return 1
    wait_for 50 sh -c "xwininfo -id $(toolbar_id) | grep -q IsViewable"
}

# ---- candidate windows, typed into a real fcitx 4 ----------------------------
scene() { # scene FILE: the demo scene of run.sh, kept on our desktop
    TARNEL_DEMO_SCREENSHOT="$out/$1" "$root/scripts/demo-scene.sh" "$work/scene-$1" >/dev/null &&
        echo "saved: $out/$1"
}
if want candidate; then
    start_panel
    scene candidate-window.png || echo "gallery: horizontal candidate window failed" >&2
    stop_panel
    set_config candiWinDispMode 1
    start_panel
    scene candidate-vertical.png || echo "gallery: vertical candidate window failed" >&2
    stop_panel
    set_config candiWinDispMode 0
fi

# ---- the dark skin, and twice the pixels -------------------------------------
# look NAME SKIN DPI [TOOLBAR]: the candidate window typed into fcitx and,
# unless TOOLBAR is "no", the toolbar, in SKIN, with the desktop's Xft.dpi at
# DPI (192: a desktop scaled to 200 %, which the panel follows by drawing
# every window at twice the pixels; 144: 150 %, drawn at exactly 1.5 times).
look() {
    local name=$1 skin=$2 dpi=$3 toolbar=${4:-yes}
    set_config curSkinId "$skin"
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    start_panel
    scene "candidate-$name.png" || echo "gallery: candidate window ($name) failed" >&2
    if [ "$toolbar" = no ]; then
        :
    elif show_toolbar; then
        sleep 0.5 # one more frame after mapping
        shoot_windows "toolbar-$name.png" $((8 * dpi / 96)) "$(toolbar_id)"
    else
        echo "gallery: no toolbar ($name)" >&2
    fi
    stop_panel
    xrdb -remove
    set_config curSkinId default
}
if want looks; then
    look dark dark 96
    look 2x default 192
    look 150 default 144 no
fi
want tools || exit 0

# ---- the tools behind the context menu, and the dictionary -------------------
start_panel
host_call slot_dbus_switch_tarnel int32:0 >/dev/null
# The agent subscribes to fcitx's signals once it holds its name.
wait_for 100 name_on_bus org.kde.impanel || { echo "gallery: no kimpanel agent" >&2; exit 1; }
wait_for 50 grep -q '^docked' "$work/tray.log" || echo "gallery: the tray icon did not dock" >&2
show_toolbar || { echo "gallery: no toolbar" >&2; exit 1; }
toolbar=$(toolbar_id)
sleep 0.5 # one more frame after mapping

# Context menu: a right click on the toolbar, then the pointer walks into
# 管理工具 ▸ 词库工具 so the picture shows where the tools are (the toolbar
# script takes the tray menu and the context menu as it first opens).
geometry "$toolbar"
tx=$((X + W / 2)) ty=$((Y + H / 2))
xdotool mousemove 400 300
before=$(visible_windows)
xdotool mousemove 400 300 click 3 # not on the toolbar: nothing opens
xdotool mousemove "$tx" "$ty"
open_menu() {
    xdotool mousemove "$tx" "$ty" click 3
    wait_for 30 has_new "$before"
}
# menu_item ID N COUNT: the centre of the N-th (0-based) of COUNT items.
menu_item() {
    geometry "$1"
    MX=$((X + W / 2))
    MY=$((Y + 4 + (H - 8) * (2 * $2 + 1) / (2 * $3)))
}
# glide X Y: a menu opens a submenu only after a few pointer motions over an
# entry, as a hand makes them; a single jump is not enough.
glide() {
    local i
    for i in 8 6 4 2 0; do
        xdotool mousemove "$(($1 - i))" "$2"
        sleep 0.05
    done
}
# The newest window of the menus now open (the last submenu).
newest() { new_windows "$before" | { grep -v -x -F -f <(printf '%s\n' "$@") || true; } | head -n1; }
has_newest() { [ -n "$(newest "$@")" ]; }
if open_menu; then
    menu=$(new_windows "$before" | head -n1)
    sleep 0.3
    menu_item "$menu" 1 4 && glide "$MX" "$MY"
    wait_for 30 has_newest "$menu" && sub=$(newest "$menu")
    if [ -n "${sub:-}" ]; then
        menu_item "$sub" 2 4 && glide "$MX" "$MY"
        wait_for 30 has_newest "$menu" "$sub" && subsub=$(newest "$menu" "$sub")
    fi
    sleep 0.4
    # shellcheck disable=SC2046
    shoot_windows context-menu-tools.png 12 $(new_windows "$before")
    if [ -n "${subsub:-}" ]; then
        # 词库生成与维护: the lexicon toolbox.
        menu_item "$subsub" 0 3 && glide "$MX" "$MY" && xdotool click 1
        if wait_for 50 has_window '青禾词库工具箱'; then
            sleep 0.5
            shoot_windows lexicon-toolbox.png 12 "$(window_named '青禾词库工具箱')"
            geometry "$(window_named '青禾词库工具箱')"
            # Its title bar's close button sits at the top right.
            xdotool key --window "$(window_named '青禾词库工具箱')" Escape || true
            xdotool mousemove $((X + W - 15)) $((Y + 15)) click 1
            wait_for 30 eval '! has_window 青禾词库工具箱' || true
        else
            echo "gallery: the lexicon toolbox did not open" >&2
        fi
    fi
else
    echo "gallery: the context menu did not open" >&2
fi

# Backup: 管理工具 ▸ 词库工具 ▸ 备份词库与设置, accept the proposed file name,
# and take the dialog's result page.
before=$(visible_windows)
sub="" subsub=""
if open_menu; then
    menu=$(new_windows "$before" | head -n1)
    sleep 0.3
    menu_item "$menu" 1 4 && glide "$MX" "$MY"
    wait_for 30 has_newest "$menu" && sub=$(newest "$menu")
    [ -n "$sub" ] && menu_item "$sub" 2 4 && glide "$MX" "$MY"
    [ -n "$sub" ] && wait_for 30 has_newest "$menu" "$sub" && subsub=$(newest "$menu" "$sub")
    if [ -n "$subsub" ]; then
        menu_item "$subsub" 1 3 && glide "$MX" "$MY" && xdotool click 1
        if wait_for 50 has_window '生成备份文件'; then
            picker=$(window_named '生成备份文件')
            xdotool windowactivate --sync "$picker" 2>/dev/null || xdotool windowfocus "$picker" || true
            # Typed as a keyboard types (XTEST) into the focused picker: a
            # Return sent to the picker's window as a synthetic event closed
            # the backup dialog's result page right after it showed.
            xdotool key Return
            done_page() { ls "$HOME/.local/tarnel/backup/"*.bak >/dev/null 2>&1 && ! has_window '生成备份文件'; }
            if wait_for 150 done_page; then
                sleep 1
                dialog=$(new_windows "$before" | tail -n1)
                if [ -n "$dialog" ]; then
                    shoot_windows backup-dialog.png 12 "$dialog"
                else
                    echo "gallery: the backup dialog was not found" >&2
                fi
            else
                echo "gallery: the backup did not finish" >&2
            fi
        else
            echo "gallery: the backup file picker did not open" >&2
        fi
    fi
fi

# Dictionary window, opened the way the engine opens it.
host_call slot_dbus_dict_query string:"青" >/dev/null || true
if wait_for 50 has_window '青禾查询'; then
    sleep 0.5
    shoot_windows dict-window.png 12 "$(window_named '青禾查询')"
else
    echo "gallery: the dictionary window did not open" >&2
fi

stop_panel
echo "gallery: done. Rebuild (scripts/build.sh) to copy the pictures into the help page."
