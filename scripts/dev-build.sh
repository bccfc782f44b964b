#!/usr/bin/env bash
# Incremental build of the shared development tree build/, serialised with a
# lock so that several people (or agents) working in one checkout do not
# build over each other:  scripts/dev-build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
exec 9>/tmp/tarnel-dev-build.lock
flock 9
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
args=()
for t in "$@"; do args+=(--target "$t"); done
cmake --build build -j2 "${args[@]}"
