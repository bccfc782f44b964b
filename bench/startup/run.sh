#!/usr/bin/env bash
# Builds and runs the start-up benchmark on a private display and bus.
#   bench/startup/run.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/build.sh >/dev/null
# Waits for the lock the panel-starting tests hold: a test's panel would
# take the single-instance lock from the benchmark's, and load the machine.
exec flock -o /tmp/tarnel-instance-test.lock \
    tests/support/isolate.sh "${TARNEL_BUILD_DIR:-build}/bin/bench_startup" "${1:-15}"
