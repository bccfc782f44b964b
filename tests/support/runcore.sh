#!/usr/bin/env bash
# Runs one core test program and reports a run that skipped something as
# skipped (tests/support/qtestskip.sh).
#   runcore.sh PROGRAM [ARGS...]
set -u
# shellcheck source=tests/support/qtestskip.sh
source "$(dirname "$(realpath "$0")")/qtestskip.sh" || exit 1
log=$(mktemp "${TMPDIR:-/tmp}/tarnel-core-log.XXXXXX") || exit 1
program=$1
shift
mapfile -t log_args < <(qtest_log_args "$log")
"$program" "${log_args[@]}" "$@" &
pid=$!
# The runner's TERM at a timeout must end the program, not only this shell.
trap 'kill "$pid" 2>/dev/null; rm -f "$log"; exit 143' TERM INT
wait "$pid"
status=$(qtest_status $? "$log")
rm -f "$log"
exit "$status"
