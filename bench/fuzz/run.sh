#!/usr/bin/env bash
# Long fuzzing of every reader of outside input (tests/fuzz/fuzztargets.h):
# builds the libFuzzer programs with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, then runs every target at once
# for the given time, each on a working copy of its seed corpus.
#   bench/fuzz/run.sh [seconds] [target...]     (default 600 s, all targets)
# Logs and new corpus entries go to build-fuzz/runs/<target>/; a finding is
# written there as crash-*/leak-*/timeout-* and makes this script fail. Copy
# an input worth keeping (small, new coverage) into tests/fuzz/corpus/<target>/
# so that the replay test in CTest keeps it.
# Needs clang and its runtime (Debian: clang, libclang-rt-14-dev).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(mb2txt mb2txt_sealed txt2mb restore batchwords preedit skinini configini configcheck fcitxlines)
build=build-fuzz
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNEL_FUZZERS=ON -DTARNEL_WERROR=OFF -DTARNEL_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
args=()
for t in "${targets[@]}"; do args+=(--target "fuzz_$t"); done
cmake --build "$build" -j"$(nproc)" "${args[@]}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
pids=()
for t in "${targets[@]}"; do
    run="$build/runs/$t"
    mkdir -p "$run/corpus"
    cp -n tests/fuzz/corpus/"$t"/* "$run/corpus/" 2>/dev/null || true
    ( cd "$run" && TMPDIR="$PWD" exec "../../bin/fuzz_$t" -max_total_time="$seconds" \
          -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 corpus \
          >log.txt 2>&1 ) &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then r=ok; else r=FAILED; status=1; fi
    log="$build/runs/${targets[$i]}/log.txt"
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "${targets[$i]}: $r, $execs executions in ${seconds}s (log $log)"
done
exit $status
