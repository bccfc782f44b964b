# tarnel_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s]
#                 [RESOURCE_LOCK ...] [ENVIRONMENT ...])
#
# Builds a QtTest program and registers it with CTest. Every test runs through
# tests/support/isolate.sh, which gives it a fresh HOME, its own Xvfb server and
# its own private session bus, so tests can run in parallel and never touch the
# user's files, display or bus. Every test program also links
# tests/support/programstart.cpp, which runs before its main() and starts it
# the way the panel starts.
function(tarnel_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE tarnel_ui tarnel_testsupport tarnel_programstart Qt5::Test
                                          ${T_LIBS})
    set(_cmd ${CMAKE_SOURCE_DIR}/tests/support/isolate.sh $<TARGET_FILE:${name}>)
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
        set(T_TIMEOUT 180)
    endif()
    if(TARNEL_TEST_TIMEOUT_SCALE)
        math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TARNEL_TEST_TIMEOUT_SCALE}")
    endif()
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "TARNEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TARNEL_LIB_DIR=${CMAKE_BINARY_DIR}/lib;TARNEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARNEL_BUILD_DIR=${CMAKE_BINARY_DIR};${T_ENVIRONMENT}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
endfunction()
