#!/usr/bin/env bash
# Configures and builds into build/ (or $TARNEL_BUILD_DIR).
# TARNEL_SANITIZE=address,undefined or thread builds with those sanitizers
# (cmake/TarnelSanitizers.cmake); ./test.sh --asan / --tsan set it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${TARNEL_BUILD_DIR:-build}"
san_args=()
if [ -n "${TARNEL_SANITIZE:-}" ]; then
    san_args=(-DCMAKE_PROJECT_INCLUDE="$PWD/cmake/TarnelSanitizers.cmake"
              -DTARNEL_SANITIZE="$TARNEL_SANITIZE" -DTARNEL_BUILD_BENCH=OFF)
    # The generators the build runs are instrumented too.
    # shellcheck source=scripts/sanitizer-env.sh
    . scripts/sanitizer-env.sh
fi
# One build of a tree at a time: several people (or agents) share this
# checkout and may build targets of the same tree. build/ shares the lock of
# scripts/dev-build.sh; every other tree has a lock of its own.
if [ "$build_dir" = build ]; then
    lock=/tmp/tarnel-dev-build.lock
else
    lock="/tmp/tarnel-build-$(basename "$build_dir").lock"
fi
exec 9>"$lock"
flock 9
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
      "${san_args[@]}" ${TARNEL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
