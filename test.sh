#!/usr/bin/env bash
# Installs what is needed, builds, and runs the test suite. Every test gets
# its own HOME; the tests of windows and wiring also their own X server and
# session bus (tests/support/isolate.sh).
#   ./test.sh              the whole suite
#   ./test.sh -L core      extra arguments go to ctest (labels: core, gui,
#                          e2e, fault, load); only what the selected tests
#                          need is built
#   ./test.sh --asan ...   the same with AddressSanitizer and
#                          UndefinedBehaviorSanitizer, built into build-asan/
#   ./test.sh --tsan ...   with ThreadSanitizer, built into build-tsan/
# In the sanitizer modes every finding stops the program that met it and
# fails its test; options and suppressions: scripts/sanitizer-env.sh.
# A test that could not meet its peer is reported as skipped, and a skipped
# e2e or fault test fails the run unless TARNEL_ALLOW_SKIPPED=1.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
case "${1:-}" in
--asan)
    shift
    export TARNEL_BUILD_DIR=build-asan TARNEL_SANITIZE=address,undefined
    ;;
--tsan)
    shift
    export TARNEL_BUILD_DIR=build-tsan TARNEL_SANITIZE=thread
    ;;
esac
build_dir="${TARNEL_BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$root/$build_dir" ;; esac
export TARNEL_BUILD_DIR="$build_dir"

ctest_args=("$@")
if [ -n "${TARNEL_SANITIZE:-}" ]; then
    # The package of an instrumented build is not what ships: ASan records the
    # source path of every instrumented global, so the package test would
    # find the build directory in the installed binary.
    ctest_args+=(-E '^tst_package$')
fi

./scripts/install-deps.sh
# fcitx 5 for the end-to-end tests, unpacked into the build tree and never
# installed: Debian's fcitx5 removes fcitx 4 (scripts/lib/fcitx5-root.sh).
# Quick when it is there already; run.sh does not need it.
./scripts/lib/fcitx5-root.sh "$build_dir/fcitx5-root"
echo "== Building into $build_dir"
if [ $# -gt 0 ] || [ -n "${TARNEL_SANITIZE:-}" ]; then
    # A selection: build the selected tests (each declares what else it runs)
    # and the programs every test may start, not the whole tree.
    ./scripts/build.sh --configure-only
    selection=$(cd "$build_dir" && ctest --show-only=json-v1 "${ctest_args[@]}" |
        python3 -c 'import json, sys; [print(t["name"]) for t in json.load(sys.stdin)["tests"]]')
    selection=$(printf '%s\n' tarnel-panel tarnel-first-run tarnel-skel "$selection")
    # Rewritten only when it changes: the build configures again when it does.
    if [ "$selection" != "$(cat "$build_dir/test-selection.txt" 2>/dev/null)" ]; then
        printf '%s\n' "$selection" >"$build_dir/test-selection.txt"
    fi
    ./scripts/build.sh tarnel-test-selection
else
    ./scripts/build.sh
fi
if [ -n "${TARNEL_SANITIZE:-}" ]; then
    # shellcheck source=scripts/sanitizer-env.sh
    . scripts/sanitizer-env.sh
fi

cd "$build_dir"
report=$(mktemp -d "${TMPDIR:-/tmp}/tarnel-ctest.XXXXXX")
trap 'rm -rf "$report"' EXIT
ctest --show-only=json-v1 "${ctest_args[@]}" >"$report/tests.json"
echo "== Running $(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["tests"]))' "$report/tests.json") tests"
status=0
ctest --output-on-failure -j"$(nproc)" --output-junit "$report/junit.xml" "${ctest_args[@]}" || status=$?
if [ -s "$report/junit.xml" ]; then
    python3 "$root/scripts/lib/test-summary.py" "$report/tests.json" "$report/junit.xml" || status=1
fi
exit "$status"
