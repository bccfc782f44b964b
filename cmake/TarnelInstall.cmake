# Included last from the top level: what `cmake --install` adds on top of the
# rules that live next to the targets they install (the panel binary, the
# first-run program and the skeleton, the conversion library, the sounds),
# and the Debian package built from all of them with `cpack -G DEB`.
#
#   <bindir>/tarnel-session                 session launcher (first run, then panel)
#   /etc/xdg/autostart/tarnel-panel.desktop starts it when the desktop session starts
#   <datadir>/applications/tarnel-panel.desktop   to start the panel again by hand
#   <datadir>/icons/hicolor/NxN/apps/tarnel.png   application icon (drawn by artgen)
#   <docdir>/                               licences and data provenance

# The panel plays its sounds from /usr/share/tarnel/sound whatever the prefix,
# so a build meant for packaging is configured with the prefix /usr (the
# default of this project); other prefixes are for trying things out.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "Install prefix is ${CMAKE_INSTALL_PREFIX}: the interface sounds are "
                   "still looked up in /usr/share/tarnel/sound")
endif()

set(_pkg ${CMAKE_SOURCE_DIR}/packaging)

# The launcher finds the skeleton relative to itself, so an unpacked tree
# (a package extracted into a scratch root, a DESTDIR install) works as well
# as the installed one.
file(RELATIVE_PATH TARNEL_BIN_TO_SKEL ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tarnel/skel)
configure_file(${_pkg}/tarnel-session.in ${CMAKE_BINARY_DIR}/generated/package/tarnel-session
               @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/generated/package/tarnel-session
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# XDG autostart entries belong under the system configuration directory, which
# GNUInstallDirs maps to /etc for the prefix /usr.
install(FILES ${_pkg}/tarnel-autostart.desktop
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart
        RENAME tarnel-panel.desktop)
install(FILES ${_pkg}/tarnel-panel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icons are drawn by tools/artgen along with the program's other pictures.
add_custom_target(tarnel-package-files ALL DEPENDS tarnel-artwork)
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/package/icons/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${CMAKE_SOURCE_DIR}/data/SOURCES.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/licenses DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The quick-start page of the skeleton ("help/help.html", opened from the
# context menu) with the pictures it shows, taken from the running panel by
# scripts/gallery.sh into docs/images. A picture not taken yet is left out
# and the page shows its caption alone.
set(_help_out ${CMAKE_BINARY_DIR}/generated/skel/help)
configure_file(${CMAKE_SOURCE_DIR}/data/skel/help/help.html ${_help_out}/help.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/skel/help/help.css ${_help_out}/help.css COPYONLY)
set(_help_pictures candidate-window candidate-vertical toolbar-extended candidate-dark toolbar-dark
                   candidate-2x tray-menu context-menu-tools keyboard-pc settings-common
                   lexicon-toolbox dict-window backup-dialog)
# A picture the page no longer shows must not linger in an old build tree and
# ship with the skeleton.
file(GLOB _help_stale ${_help_out}/*.png)
foreach(_pic ${_help_pictures})
    list(REMOVE_ITEM _help_stale ${_help_out}/${_pic}.png)
    if(EXISTS ${CMAKE_SOURCE_DIR}/docs/images/${_pic}.png)
        configure_file(${CMAKE_SOURCE_DIR}/docs/images/${_pic}.png ${_help_out}/${_pic}.png COPYONLY)
    endif()
endforeach()
if(_help_stale)
    file(REMOVE ${_help_stale})
endif()

# ---------------------------------------------------------------------------
# Debian package: cpack -G DEB (see README, "Installing: the Debian package").
set(CPACK_GENERATOR DEB)
# cpack installs from the build tree as it is: it must not start a build of
# its own (the package test runs it while other tests use the tree). Build
# first, then package: cmake --build build && cpack --config build/CPackConfig.cmake
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME tarnel-panel)
set(CPACK_PACKAGE_VENDOR "Tarnel developers")
set(CPACK_PACKAGE_CONTACT "Tarnel developers <tarnel@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wubi input method panel for fcitx 4")
set(CPACK_PACKAGE_DESCRIPTION
    "The panel of the Tarnel Wubi (five-stroke) Chinese input method for fcitx 4:\n"
    "candidate window at the text cursor, status toolbar and tray icon, on-screen\n"
    "keyboard, settings window, word-table tools, dictionary and backup. It starts\n"
    "with the desktop session.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries of Debian 12 that the binaries are linked against
# (tests/packaging checks every library the installed programs need against
# this list), and what the panel talks to or starts but can live without.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libqt5core5a (>= 5.15.1), libqt5gui5 (>= 5.15.1) | libqt5gui5-gles (>= 5.15.1), libqt5widgets5 (>= 5.15.1), libqt5dbus5 (>= 5.15.1), libsqlite3-0 (>= 3.7.15), libx11-6 (>= 2:1.4.99.1), libxtst6, libfakekey0 (>= 0.1)")
# fcitx 4 with its D-Bus and kimpanel modules, or fcitx 5, whose kimpanel
# module is in fcitx5-modules.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx (>= 1:4.2) | fcitx5, fcitx-module-dbus | fcitx5-modules, fcitx-module-kimpanel | fcitx5-modules, alsa-utils, xdg-utils, fonts-noto-cjk | fonts-wqy-microhei")
# The help page opens in firefox from the settings window.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firefox-esr | www-browser")
# The conversion library lives in the multiarch directory and is found by its
# soname: the loader cache is refreshed after install and removal.
# The autostart entry is a configuration file: an administrator may edit or
# remove it, and dpkg keeps that choice across upgrades.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_pkg}/debian/triggers ${_pkg}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

if(TARNEL_BUILD_TESTS)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/packaging ${CMAKE_BINARY_DIR}/tests/packaging)
endif()
