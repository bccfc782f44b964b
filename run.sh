#!/usr/bin/env bash
# Installs what is needed, builds the panel, and starts it.
#  - In a desktop session (X display and session bus present) the panel starts
#    there and detaches, like it does when the session starts it.
#  - Without one, a self-contained headless session is started instead: Xvfb,
#    a private session bus, the panel and a short demo with a real fcitx 4.
#    Ctrl+C stops everything it started.
# Only the programs it runs are built (the test suite is ./test.sh's); the
# first run on a fresh machine takes a few minutes, mostly the build, and
# prints its progress throughout.
set -euo pipefail
cd "$(dirname "$0")"
build_dir="${TARNEL_BUILD_DIR:-build}"
case "$build_dir" in /*) ;; *) build_dir="$PWD/$build_dir" ;; esac
export TARNEL_BUILD_DIR="$build_dir"

echo "== Checking the Debian packages (scripts/install-deps.sh)"
./scripts/install-deps.sh --run
echo "== Building the panel into $build_dir (the first build takes a few minutes)"
./scripts/build.sh tarnel-panel tarnel-first-run tarnel-skel
exec ./scripts/start-panel.sh "$build_dir"
