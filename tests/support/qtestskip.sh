# Sourced by the test runners (isolate.sh, runcore.sh). A QSKIP ends a QtTest
# program with status 0, which CTest would count as a pass: a test that could
# not meet its peer would then read as passed. The runners have the program
# write a second copy of its log to a file and turn "nothing failed, something
# skipped" into QTEST_SKIP_STATUS, which tarnel_add_test registers as
# SKIP_RETURN_CODE. A failure, a crash or a sanitizer's report at exit keeps
# its own non-zero status, so a skip never hides one.
QTEST_SKIP_STATUS=77

# qtest_log_args FILE: arguments that make a QtTest program also write its
# plain-text log to FILE (the first -o replaces the default stdout logger, so
# stdout is named again).
qtest_log_args() {
    printf '%s\n' -o "$1,txt" -o "-,txt"
}

# qtest_status STATUS FILE: the status to report for a run that ended with
# STATUS and wrote its log to FILE.
qtest_status() {
    local status=$1 log=$2 totals
    if [ "$status" -eq 0 ] && [ -f "$log" ]; then
        totals=$(grep -E '^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped' "$log" | tail -n 1)
        if [[ $totals =~ ^Totals:\ [0-9]+\ passed,\ 0\ failed,\ ([0-9]+)\ skipped ]] &&
            [ "${BASH_REMATCH[1]}" -gt 0 ]; then
            echo "$QTEST_SKIP_STATUS"
            return
        fi
    fi
    echo "$status"
}
