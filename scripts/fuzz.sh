#!/usr/bin/env bash
# The libFuzzer targets under fuzz/, built with clang in build-fuzz.
#
#   scripts/fuzz.sh [target|all] [seconds]   fuzz each target for that long
#                                            (default: all, 60 s each)
#   scripts/fuzz.sh --replay [target|all]    run every corpus input once (CI)
#   scripts/fuzz.sh --list                   the target names
#
# Fuzzing keeps what it finds: inputs that reach new code go into
# fuzz/corpus/<target>/ (then the corpus is minimised, the named seeds always
# kept), crashes, leaks, hangs and out-of-memory inputs into
# fuzz/findings/<target>/ (not committed). A crash once fixed is kept as a
# named input in the corpus, so CI replays it from then on.
#
# KWIBO_FUZZ_BUILD_DIR=DIR uses a tree already configured with KWIBO_FUZZ=ON
# (scripts/test.sh's sanitizer tree) as it is, instead of build-fuzz.
# KWIBO_FUZZ_PARALLEL=N fuzzes N targets at once (default 1); each target
# runs in one process. KWIBO_FUZZ_RUNS=N also stops each target after N
# executions. Temporary files (the file cache target's) go to /dev/shm when
# TMPDIR is not set.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${KWIBO_FUZZ_BUILD_DIR:-build-fuzz}
corpus_root=fuzz/corpus
findings_root=fuzz/findings
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

targets() {
  local t
  for t in "$corpus_root"/*/; do
    basename "$t"
  done
}

configure_and_build() {
  if [ -n "${KWIBO_FUZZ_BUILD_DIR:-}" ]; then
    if ! grep -q '^KWIBO_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
      echo "fuzz: $build is not a tree configured with -DKWIBO_FUZZ=ON" >&2
      exit 2
    fi
    cmake --build "$build" --target kwibo_fuzz -j "${KWIBO_FUZZ_BUILD_JOBS:-$(nproc)}"
    return
  fi
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKWIBO_FUZZ=ON -DKWIBO_BUILD_TESTS=OFF \
    -DKWIBO_BUILD_BENCH=OFF -DKWIBO_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" --target kwibo_fuzz -j "${KWIBO_FUZZ_BUILD_JOBS:-$(nproc)}"
}

check_target() {
  if [ ! -d "$corpus_root/$1" ]; then
    echo "fuzz: no target '$1'; targets: $(targets | tr '\n' ' ')" >&2
    exit 2
  fi
}

# Limits shared by every run: a slow input is a hang, a large allocation a
# failure (every reader caps what it allocates far below this).
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024)

replay() {
  local t=$1
  echo "fuzz: replaying $t ($(find "$corpus_root/$t" -type f | wc -l) inputs)"
  "$build/fuzz/fuzz_$t" "${limits[@]}" -runs=0 "$corpus_root/$t" 2>"$build/replay-$t.log" ||
    {
      cat "$build/replay-$t.log" >&2
      echo "fuzz: $t failed on its corpus" >&2
      return 1
    }
}

# Named seeds are kept as they are; inputs the fuzzer added (named by their
# SHA-1) are merged down to the ones that reach code no other input does.
minimise() {
  local t=$1 dir="$corpus_root/$1" work
  work=$(mktemp -d)
  find "$dir" -maxdepth 1 -regextype posix-extended -type f ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$work/" \;
  if "$build/fuzz/fuzz_$t" "${limits[@]}" -merge=1 -use_counters=0 "$work" "$dir" >"$build/merge-$t.log" 2>&1; then
    find "$dir" -maxdepth 1 -type f -delete
    cp "$work"/* "$dir/"
  else
    echo "fuzz: could not minimise the $t corpus (see $build/merge-$t.log); left as it is" >&2
  fi
  rm -rf "$work"
}

fuzz_one() {
  local t=$1 seconds=$2 status=0
  mkdir -p "$findings_root/$t"
  echo "fuzz: $t for ${seconds}s (log: $build/fuzz-$t.log)"
  "$build/fuzz/fuzz_$t" "${limits[@]}" -max_total_time="$seconds" -runs="${KWIBO_FUZZ_RUNS:--1}" -print_final_stats=1 \
    -artifact_prefix="$findings_root/$t/" "$corpus_root/$t" >"$build/fuzz-$t.log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec' "$build/fuzz-$t.log" |
    sed "s/^/fuzz: $t /" || true
  minimise "$t"
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $t found a fault; inputs in $findings_root/$t/, details in $build/fuzz-$t.log" >&2
    tail -n 40 "$build/fuzz-$t.log" >&2
    return 1
  fi
}

if [ "${1:-}" = "--list" ]; then
  targets
  exit 0
fi

if [ "${1:-}" = "--replay" ]; then
  which=${2:-all}
  [ "$which" = all ] || check_target "$which"
  configure_and_build
  failed=0
  for t in $( [ "$which" = all ] && targets || echo "$which"); do
    replay "$t" || failed=1
  done
  exit "$failed"
fi

which=${1:-all}
seconds=${2:-60}
[ "$which" = all ] || check_target "$which"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz: seconds must be a whole number above 0" >&2
  exit 2
fi
configure_and_build

list=$( [ "$which" = all ] && targets || echo "$which")
export -f fuzz_one minimise
export build corpus_root findings_root
export limits_text="${limits[*]}"
failed=0
printf '%s\n' $list | xargs -P "${KWIBO_FUZZ_PARALLEL:-1}" -I{} bash -c \
  'read -r -a limits <<<"$limits_text"; fuzz_one "$1" "$2"' _ {} "$seconds" || failed=1
exit "$failed"
