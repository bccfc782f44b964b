#!/usr/bin/env bash
# Installs the Debian packages the panel needs to build, run and be tested.
#   install-deps.sh          everything: build, run, the test suite, pictures
#   install-deps.sh --run    only what run.sh needs: build, run, the demo
# Idempotent and quick when everything is present: apt-get update runs only
# when something is missing.
set -euo pipefail

# Building the panel and running it, in a desktop or in run.sh's headless
# session with its demo.
packages=(
    # build
    build-essential cmake pkg-config ccache
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
    libsqlite3-dev libx11-dev libxtst-dev libfakekey-dev
    # a private X server and session bus (the headless session), and the
    # demo's typing and screenshot
    xvfb xauth dbus dbus-x11 xdotool x11-utils x11-xserver-utils xterm
    fonts-noto-cjk imagemagick
    # real fcitx 4 for the demo and the end-to-end tests
    fcitx fcitx-bin fcitx-data fcitx-modules fcitx-module-dbus fcitx-module-x11
    fcitx-module-kimpanel fcitx-ui-classic fcitx-table-wubi fcitx-tools
    # sounds
    alsa-utils
)

# The test suite and the pictures on top of that.
test_packages=(
    # a throw-away desktop around the panel for pictures (scripts/lib/desktop.sh)
    xcompmgr
    # the stacks of a test that hangs, written to its log before the runner
    # kills it (tests/support/isolate.sh)
    gdb
    # two RandR monitors in one test session (scripts/lib/session.sh), which
    # Xvfb cannot give Qt
    xserver-xorg-core xserver-xorg-video-dummy
    # Mesa's GLX driver, as every desktop has it (Qt GUI pulls it in anyway):
    # tst_glstack checks that the panel never loads it, which it can only
    # tell where it is installed, and the sanitizer runs meet what users run
    libglx-mesa0 libgl1-mesa-dri
    # gdbus, which drives fcitx 5's controller in its end-to-end tests (fcitx
    # 5 itself is unpacked into the build tree by test.sh)
    libglib2.0-bin
    # the accessibility bus and a screen reader's view of the panel
    # (tests/e2e/tst_a11y_atspi.cpp reads it with pyatspi, and has Orca
    # speak it through speech-dispatcher and espeak-ng)
    at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    # the desktop's light or dark choice: the real desktop portal with its GTK
    # backend, and the desktop's own switch (gsettings on dconf) to change it
    xdg-desktop-portal xdg-desktop-portal-gtk dconf-service dconf-cli
    gsettings-desktop-schemas
    # test.sh's summary, scripts/gallery.sh
    python3
)
if [ "${1:-}" != --run ]; then
    packages+=("${test_packages[@]}")
fi
if [ -n "${TARNEL_EXTRA_PACKAGES:-}" ]; then
    # shellcheck disable=SC2206
    packages+=(${TARNEL_EXTRA_PACKAGES})
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "need root or sudo to install packages" >&2; exit 1; }
        sudo_cmd=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

