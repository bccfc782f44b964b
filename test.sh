#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite. Every test
# gets its own HOME, Xvfb server and session bus (tests/support/isolate.sh).
#   ./test.sh              the whole suite
#   ./test.sh -L unit      extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
cd "${TARNEL_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
