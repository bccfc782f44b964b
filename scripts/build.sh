#!/usr/bin/env bash
# Configures and builds into build/ (or $TARNEL_BUILD_DIR):
#   scripts/build.sh [target...]      (default: everything)
#   scripts/build.sh --configure-only
# TARNEL_SANITIZE=address,undefined or thread builds with those sanitizers
# (cmake/TarnelSanitizers.cmake); ./test.sh --asan / --tsan set it.
# CMAKE_BUILD_TYPE (default RelWithDebInfo) and TARNEL_CMAKE_ARGS go to cmake,
# TARNEL_BUILD_JOBS (default: every core) to the build.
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
# ccache keeps compiler output between builds and between checkouts of the
# project (CI's clean clone, worktrees): paths under the checkout are hashed
# relative to it, so a clone elsewhere hits the same entries.
launcher=
if command -v ccache >/dev/null && [ -z "${TARNEL_NO_CCACHE:-}" ]; then
    launcher=ccache
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
fi
configure_only=
if [ "${1:-}" = --configure-only ]; then
    configure_only=1
    shift
fi
target_args=()
for t in "$@"; do target_args+=(--target "$t"); done
# One build of a tree at a time: two builds running over one tree (by hand,
# from run.sh or test.sh, from the picture scripts) corrupt each other's
# outputs. The lock lives in the tree, so builds of different trees still run
# side by side.
mkdir -p "$build_dir"
exec 9>"$build_dir/.build.lock"
flock 9
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
      "${san_args[@]}" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" ${TARNEL_CMAKE_ARGS:-} >/dev/null
[ -z "$configure_only" ] || exit 0
cmake --build "$build_dir" -j"${TARNEL_BUILD_JOBS:-$(nproc)}" "${target_args[@]}"
