#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite. Every test
# gets its own HOME; the tests of windows and wiring also their own X server
# and session bus (tests/support/isolate.sh).
#   ./test.sh              the whole suite
#   ./test.sh -L core      extra arguments go to ctest (labels: core, gui,
#                          e2e, fault, load)
#   ./test.sh --asan ...   the same with AddressSanitizer and
#                          UndefinedBehaviorSanitizer, built into build-asan/
#   ./test.sh --tsan ...   with ThreadSanitizer, built into build-tsan/
# In the sanitizer modes every finding stops the program that met it and
# fails its test; options and suppressions: scripts/sanitizer-env.sh.
set -euo pipefail
cd "$(dirname "$0")"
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
./scripts/install-deps.sh
./scripts/build.sh
if [ -n "${TARNEL_SANITIZE:-}" ]; then
    # shellcheck source=scripts/sanitizer-env.sh
    . scripts/sanitizer-env.sh
fi
cd "${TARNEL_BUILD_DIR:-build}"
if [ -n "${TARNEL_SANITIZE:-}" ]; then
    # The package of an instrumented build is not what ships: ASan records the
    # source path of every instrumented global, so the package test would
    # find the build directory in the installed binary.
    ctest --output-on-failure -j"$(nproc)" -E '^tst_package$' "$@"
else
    ctest --output-on-failure -j"$(nproc)" "$@"
fi
