#!/usr/bin/env bash
# Runs one test program in a world of its own: a fresh HOME, its own X server
# and its own private session bus. Everything is removed afterwards.
#   isolate.sh [--session KIND] PROGRAM [ARGS...]
# KIND (default: $TARNEL_TEST_SESSION, else "xvfb"): "xvfb", one 1280x1024
# screen; "two-monitors", Xorg with two monitors side by side (see
# scripts/lib/session.sh). The test sees its kind in TARNEL_TEST_SESSION.
set -u

kind=${TARNEL_TEST_SESSION:-xvfb}
if [ "${1:-}" = --session ]; then
    kind=${2:?isolate: --session needs a kind}
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: isolate.sh [--session KIND] PROGRAM [ARGS...]" >&2; exit 2; }

# shellcheck source=scripts/lib/session.sh
source "$(dirname "$(realpath "$0")")/../../scripts/lib/session.sh" || exit 1
# shellcheck source=tests/support/qtestskip.sh
source "$(dirname "$(realpath "$0")")/qtestskip.sh" || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnel-test.XXXXXX") || exit 1
cleanup() {
    session_stop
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
export TARNEL_TEST_SESSION="$kind"
mkdir -p "$HOME/.local/tarnel" "$TMPDIR" "$XDG_CONFIG_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset DESKTOP_SESSION SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY \
      XAUTHORITY GTK_IM_MODULE QT_IM_MODULE XMODIFIERS
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8

mkdir -p "$work/session"
session_start_x "$work/session" "$kind" || { echo "isolate: no X server" >&2; exit 1; }
session_start_bus "$work/session" || { echo "isolate: no session bus" >&2; exit 1; }

# A test that hangs is killed by the test runner without a word on where it
# stood. Shortly before the runner's deadline (TARNEL_TEST_TIMEOUT, set by
# tarnel_add_test), the threads' stacks go to the log, then the runner may
# kill it as before.
program=$1
shift
mapfile -t log_args < <(qtest_log_args "$work/qtest.log")
"$program" "${log_args[@]}" "$@" &
test_pid=$!
session_pids+=("$test_pid") # a runner's TERM ends it with the servers
watchdog_pid=
if [ -n "${TARNEL_TEST_TIMEOUT:-}" ] && [ "$TARNEL_TEST_TIMEOUT" -gt 20 ] && command -v gdb >/dev/null; then
    (
        # The sleep must not outlive the test: it holds the runner's output.
        trap 'kill "$sleep_pid" 2>/dev/null; exit 0' TERM
        sleep $((TARNEL_TEST_TIMEOUT - 15)) &
        sleep_pid=$!
        wait "$sleep_pid"
        kill -0 "$test_pid" 2>/dev/null || exit 0
        echo "isolate: $program still runs after $((TARNEL_TEST_TIMEOUT - 15)) s; its threads:" >&2
        timeout 20 gdb -batch -nx -iex 'set debuginfod enabled off' -p "$test_pid" -ex 'thread apply all bt' </dev/null >&2 2>&1
    ) &
    watchdog_pid=$!
fi
wait "$test_pid"
status=$(qtest_status $? "$work/qtest.log")
[ -z "$watchdog_pid" ] || kill "$watchdog_pid" 2>/dev/null
exit "$status"
