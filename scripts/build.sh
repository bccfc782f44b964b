#!/usr/bin/env bash
# Configures and builds into build/ (or $TARNEL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${TARNEL_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" ${TARNEL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
