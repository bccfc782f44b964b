# Sanitizer builds, injected after project() through CMAKE_PROJECT_INCLUDE so
# the normal build never sees them:
#   cmake -S . -B build-asan -DCMAKE_PROJECT_INCLUDE=cmake/TarnelSanitizers.cmake \
#         -DTARNEL_SANITIZE=address,undefined
# scripts/build.sh does this for ./test.sh --asan / --tsan.
#
# TARNEL_SANITIZE is the list handed to -fsanitize=: "address,undefined" or
# "thread" (they cannot be combined). Warnings stay on but are not errors here:
# the sanitizers change inlining and some compilers warn differently; the
# normal build is the one that keeps the tree warning-free.
set(TARNEL_SANITIZE "" CACHE STRING "Sanitizers for -fsanitize= (address,undefined or thread)")
if(TARNEL_SANITIZE)
    set(TARNEL_WERROR OFF CACHE BOOL "Treat warnings as errors" FORCE)
    set(_san_flags -fsanitize=${TARNEL_SANITIZE} -fno-omit-frame-pointer -g)
    if(TARNEL_SANITIZE MATCHES "undefined")
        # A finding must fail the run, not scroll past in the log.
        list(APPEND _san_flags -fno-sanitize-recover=undefined)
    endif()
    add_compile_options(${_san_flags})
    add_link_options(-fsanitize=${TARNEL_SANITIZE})
    # Instrumented programs run several times slower (ThreadSanitizer most):
    # tarnel_add_test multiplies every test's CTest timeout by this, so the
    # normal tree keeps its tight timeouts.
    if(TARNEL_SANITIZE MATCHES "thread")
        set(TARNEL_TEST_TIMEOUT_SCALE 5)
    else()
        set(TARNEL_TEST_TIMEOUT_SCALE 3)
    endif()
    message(STATUS "Sanitizers: ${TARNEL_SANITIZE}")
endif()
