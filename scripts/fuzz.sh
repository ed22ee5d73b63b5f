#!/usr/bin/env bash
# Installs what is missing, builds the libFuzzer targets with clang in build-fuzz and runs each
# for a bounded time, starting from the seeds in fuzz/corpus/<target>/. Not part of the tests.
#
#   scripts/fuzz.sh [seconds per target] [target ...]
#
# Seconds default to FUZZ_SECONDS, else 60; targets default to all. FUZZ_PARALLEL (default 1)
# targets run at once, each in one process, or with FUZZ_WORKERS=N (default 1) in N processes
# that share its corpus (libFuzzer's -jobs, each job with a log of its own). FUZZ_BUILD_JOBS
# (default: every processor) bounds the build. New corpus entries and
# crash inputs go to a throw-away directory (FUZZ_WORK_DIR, else a fresh temporary one), which
# is removed after a clean run and kept, with its path printed, after a crash. Exits non-zero
# when any target crashes, breaks an invariant or trips a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-${FUZZ_SECONDS:-60}}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_query fuzz_judge fuzz_appconfig fuzz_settings_orvex7100
    fuzz_settings_orvex7200 fuzz_settings_orvex5100)
parallel=${FUZZ_PARALLEL:-1}
workers=${FUZZ_WORKERS:-1}
build_jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
for number in "$seconds" "$parallel" "$workers" "$build_jobs"; do
    if ! [[ "$number" =~ ^[1-9][0-9]*$ ]]; then
        echo "fuzz.sh: seconds, FUZZ_PARALLEL, FUZZ_WORKERS and FUZZ_BUILD_JOBS must be positive" \
            "whole numbers, got '$number'" >&2
        exit 2
    fi
done

bash scripts/install-deps.sh clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVEX_FUZZ=ON -DORVEX_LIBRARY_ONLY=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}" -j"$build_jobs"

work=${FUZZ_WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/orvex-fuzz.XXXXXX")}
mkdir -p "$work"
# The temporary files the loaders write for every input go to memory where the system has it.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Settings files of a whole page run to several kilobytes; the protocol inputs stay short.
max_len() {
    case $1 in
    fuzz_settings_*) echo 16384 ;;
    fuzz_appconfig) echo 8192 ;;
    *) echo 2048 ;;
    esac
}

# run_target NAME: one bounded run; the exit status is kept in the target's directory.
run_target() {
    local target=$1
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    rm -f "$work/$target"/fuzz-*.log
    # The first corpus directory receives what the run finds; the seeds are only read.
    local status=0
    local jobs=()
    if [ "$workers" -gt 1 ]; then
        jobs=(-jobs="$workers" -workers="$workers")
    fi
    # From the target's directory: the jobs write their logs (fuzz-N.log) there.
    (cd "$work/$target" && QT_QPA_PLATFORM=offscreen "$root/build-fuzz/fuzz/$target" "${jobs[@]}" \
        -max_total_time="$seconds" -timeout=10 -max_len="$(max_len "$target")" \
        -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" \
        "$work/$target/corpus" "$root/fuzz/corpus/$target") \
        >"$work/$target/log" 2>&1 || status=$?
    echo "$status" >"$work/$target/status"
}

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    echo "== $target: ${seconds} s"
    run_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    echo "== $target"
    if [ "$(cat "$work/$target/status")" != 0 ]; then
        failed+=("$target")
        tail -n 60 "$work/$target/log" "$work/$target"/fuzz-*.log 2>/dev/null || true
    fi
    for log in "$work/$target/log" "$work/$target"/fuzz-*.log; do
        [ -f "$log" ] || continue
        grep -aE '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|DONE' \
            "$log" || true
    done
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: findings in ${failed[*]}; inputs and logs kept in $work" >&2
    exit 1
fi
[ -z "${FUZZ_WORK_DIR:-}" ] && rm -rf "$work"
echo "fuzz.sh: no findings"
