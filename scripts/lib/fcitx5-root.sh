#!/usr/bin/env bash
# Unpacks Debian's fcitx 5 with its Wubi table into a private directory, for
# the end-to-end tests against fcitx 5.
#   fcitx5-root.sh DIR       make DIR hold the unpacked packages (quick when
#                            it already does)
#   fcitx5-root.sh env DIR   print the environment that runs DIR/usr/bin/fcitx5
#                            (lines NAME=VALUE)
#
# Debian's fcitx5 conflicts with fcitx-data: installing it removes fcitx 4,
# which the other end-to-end tests and the panel's users need. So the
# packages are fetched with "apt-get download" and unpacked with
# "dpkg-deb -x", never installed. What the machine already has (libc, Qt's
# xcb libraries, boost, ...) is taken from the system.
#
# Everything fcitx 5 looks for under /usr is pointed into DIR by its own
# variables (FCITX_ADDON_DIRS, XDG_DATA_DIRS, LD_LIBRARY_PATH); the one
# absolute path of the packages, the Wubi dictionary named by wbx.conf, is
# rewritten into DIR after unpacking.
set -euo pipefail

packages=(
    fcitx5 fcitx5-data fcitx5-modules
    libfcitx5core7 libfcitx5config6 libfcitx5utils2
    libxcb-ewmh2 libxcb-imdkit1
    # the Wubi table ("wbx") and the addons its status buttons report
    fcitx5-chinese-addons fcitx5-chinese-addons-bin fcitx5-chinese-addons-data
    fcitx5-table fcitx5-module-pinyinhelper fcitx5-module-punctuation
    fcitx5-module-chttrans fcitx5-module-fullwidth
    libimecore0 libimetable0 libimepinyin0 libime-data
    libopencc1.1 libopencc-data libmarisa0
)
# Raised when the list above changes, so an older root is rebuilt.
stamp_version=1

multiarch() {
    dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch 2>/dev/null ||
        echo x86_64-linux-gnu
}

print_env() {
    local root=$1 arch
    arch=$(multiarch)
    echo "LD_LIBRARY_PATH=$root/usr/lib/$arch${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    echo "FCITX_ADDON_DIRS=$root/usr/lib/$arch/fcitx5"
    # fcitx 5 appends /fcitx5 to each entry; the system's entries stay for
    # fonts, icons and locales.
    echo "XDG_DATA_DIRS=$root/usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
    # libime looks for its language models here.
    echo "LIBIME_MODEL_DIRS=$root/usr/lib/$arch/libime"
}

if [ "${1:-}" = env ]; then
    print_env "$(realpath -m "${2:?usage: fcitx5-root.sh env DIR}")"
    exit 0
fi

root=$(realpath -m "${1:?usage: fcitx5-root.sh DIR | env DIR}")
stamp="$root/.complete"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_version" ]; then
    exit 0
fi

mkdir -p "$(dirname "$root")"
# Several tests or build scripts may ask at once: one unpacks, the others
# wait for it and then find the stamp.
exec 9>"$root.lock"
flock 9
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_version" ]; then
    exit 0
fi

debs=$(mktemp -d "${TMPDIR:-/tmp}/fcitx5-debs.XXXXXX")
trap 'rm -rf "$debs"' EXIT
# apt's sandbox user cannot write into a private temporary directory.
chmod 755 "$debs"
echo "fcitx5-root: downloading ${#packages[@]} Debian packages into $root"
if ! (cd "$debs" && apt-get download -q "${packages[@]}" >/dev/null); then
    # A fresh machine may have no package lists yet.
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    (cd "$debs" && apt-get download -q "${packages[@]}" >/dev/null)
fi

rm -rf "$root.new"
mkdir -p "$root.new"
for deb in "$debs"/*.deb; do
    dpkg-deb -x "$deb" "$root.new"
done
# The table names its dictionary by an absolute path under /usr.
for conf in "$root.new"/usr/share/fcitx5/inputmethod/*.conf; do
    sed -i "s|^File=/usr/|File=$root/usr/|" "$conf"
done
# Already fixed up for the final place: move it there in one step.
rm -rf "$root"
mv "$root.new" "$root"
echo "$stamp_version" >"$stamp"
