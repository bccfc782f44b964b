# Sourced by scripts/build.sh and test.sh: the runtime options of the
# sanitizer builds. Every finding stops the program with an error, so a
# finding fails the build step or test that met it.
_supp="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/sanitizers"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:check_initialization_order=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$_supp/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$_supp/ubsan.supp}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$_supp/tsan.supp}"
unset _supp
