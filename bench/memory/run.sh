#!/usr/bin/env bash
# Builds and runs the memory benchmark on a private display and bus:
#   bench/memory/run.sh [KEYSTROKES]      (default 10000)
# The panel takes the machine-wide lock /tmp/fcitx-tarnel.pid: stop a
# running panel first. The run waits for the lock that the panel-starting
# tests hold, so it neither breaks a test run nor is disturbed by one.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TARNEL_BUILD_DIR:-}" ]; then
    scripts/build.sh bench_memory tarnel-skel tarnel-first-run >/dev/null
fi
build=$(realpath "${TARNEL_BUILD_DIR:-build}")
exec flock -o /tmp/tarnel-instance-test.lock tests/support/isolate.sh sh -c \
    "'$build/bin/tarnel-first-run' --from '$build/generated/skel' >/dev/null && exec '$build/bin/bench_memory' ${1:-10000}"
