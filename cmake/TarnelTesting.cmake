# tarnel_add_test(<name> LABELS <label> [more labels...] SOURCES ...
#                 [LIBS ...] [TIMEOUT s] [RESOURCE_LOCK ...] [ENVIRONMENT ...]
#                 [SESSION kind])
#
# Builds a QtTest program and registers it with CTest. The first label says
# what kind of test it is, how it is built and run, and its default timeout:
#
#   core   a rule of tarnel_core, headless. Links tarnel_core and the core
#          test support only (no widgets, no D-Bus, no X11), runs without
#          DISPLAY and without a session bus, in a fresh HOME of its own
#          (tests/support/corestart.cpp). Seconds.
#   gui    windows and their wiring; the tests below are built the same way.
#          Links tarnel_ui and runs through tests/support/isolate.sh, which
#          gives it a fresh HOME, its own Xvfb server and its own private
#          session bus, so tests run in parallel and never touch the user's
#          files, display or bus. SESSION chooses the kind of X server
#          (isolate.sh --session): "xvfb" by default, "two-monitors" for two
#          RandR monitors side by side. tests/support/programstart.cpp runs
#          before its main() and starts it the way the panel starts.
#   e2e    the real panel binary, a real fcitx 4, the package.
#   fault  saves meeting a full disk or a kill, peers going away.
#   load   long runs that must leave no growth behind.
#
# Further labels add selections (e.g. a fault test that also needs a real
# fcitx carries e2e). TIMEOUT overrides the label's default; the sanitizer
# trees multiply every timeout by TARNEL_TEST_TIMEOUT_SCALE.
set(TARNEL_TEST_TIMEOUT_core 60)
set(TARNEL_TEST_TIMEOUT_gui 180)
set(TARNEL_TEST_TIMEOUT_e2e 240)
set(TARNEL_TEST_TIMEOUT_fault 240)
set(TARNEL_TEST_TIMEOUT_load 600)

function(tarnel_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT;SESSION" "SOURCES;LIBS;LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    list(GET T_LABELS 0 _kind)
    if(NOT DEFINED TARNEL_TEST_TIMEOUT_${_kind})
        message(FATAL_ERROR "${name}: the first label must be core, gui, e2e, fault or load")
    endif()
    add_executable(${name} ${T_SOURCES})
    set(_env "TARNEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TARNEL_LIB_DIR=${CMAKE_BINARY_DIR}/lib;TARNEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARNEL_BUILD_DIR=${CMAKE_BINARY_DIR};${T_ENVIRONMENT}")
    if(_kind STREQUAL "core")
        if(T_SESSION)
            message(FATAL_ERROR "${name}: a core test runs without an X server, so without a SESSION")
        endif()
        target_link_libraries(${name} PRIVATE tarnel_core tarnel_testenv tarnel_corestart Qt5::Test
                                              ${T_LIBS})
        set(_cmd ${CMAKE_SOURCE_DIR}/tests/support/runcore.sh $<TARGET_FILE:${name}>)
    else()
        target_link_libraries(${name} PRIVATE tarnel_ui tarnel_testsupport tarnel_programstart
                                              tarnel_guistart Qt5::Test ${T_LIBS})
        set(_cmd ${CMAKE_SOURCE_DIR}/tests/support/isolate.sh)
        if(T_SESSION)
            list(APPEND _cmd --session ${T_SESSION})
        endif()
        list(APPEND _cmd $<TARGET_FILE:${name}>)
    endif()
    if("tarnel_instance_lock" IN_LIST T_RESOURCE_LOCK)
        # The panel's single-instance lock file is machine-wide, while CTest's
        # resource locks only order the tests of one run: runs of several build
        # trees (normal, sanitizers, other checkouts) take turns through a
        # machine-wide lock of their own, or one run's panel refuses to start
        # while another's holds the file. -o: a daemon the test leaves
        # behind must not inherit the lock.
        set(_cmd flock -o /tmp/tarnel-instance-test.lock ${_cmd})
    endif()
    add_test(NAME ${name} COMMAND ${_cmd})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT ${TARNEL_TEST_TIMEOUT_${_kind}})
    endif()
    if(TARNEL_TEST_TIMEOUT_SCALE)
        math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TARNEL_TEST_TIMEOUT_SCALE}")
    endif()
    list(APPEND _env "TARNEL_TEST_TIMEOUT=${T_TIMEOUT}")
    # A QSKIP exits 0, which CTest would count as a pass: the runners
    # (runcore.sh, isolate.sh) report a program that skipped something and
    # failed nothing with status 77 instead, so a test that could not meet
    # its peer reads as skipped, never as passed (./test.sh then fails on a
    # skipped e2e or fault test).
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "${_env}"
        SKIP_RETURN_CODE 77)
    if(_kind STREQUAL "core")
        # Nothing of a desktop session reaches a core test: a rule that came
        # to need a display or a bus fails here instead of passing on a
        # developer's desktop.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
            "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;DBUS_SESSION_BUS_ADDRESS=unset:;XAUTHORITY=unset:;DESKTOP_SESSION=unset:;SESSION_MANAGER=unset:;GTK_IM_MODULE=unset:;QT_IM_MODULE=unset:;XMODIFIERS=unset:;LC_ALL=set:C.UTF-8")
    endif()
    if(T_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
endfunction()
