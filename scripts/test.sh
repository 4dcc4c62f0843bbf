#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a normal build with warnings
# as errors, a replay of the fuzz corpora, then the suite under
# AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The module graph first: a declared dependency that the includes do not
# match fails here in a second, before any build.
python3 tools/check_deps.py
python3 tools/check_deps_test.py

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DKWIBO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 120
  # The galleries are drawn, not asserted: a person looks at build/gallery.
  cmake --build "$dir" --target gallery
  # The real app against the demo web API, step by step: it fails on an
  # error line, a step that never comes, or a sanitizer report.
  cmake --build "$dir" --target tour
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every screen's screenshots at the five screen sizes, in build/screens/,
# the tools side by side.
cmake --build build --target screens -j "$jobs"
# Every fuzz target over its corpus once (a few seconds), built with clang
# under ASan and UBSan; scripts/fuzz.sh fuzzes them for longer.
if [ "${KWIBO_SKIP_FUZZ:-0}" != "1" ]; then
  bash scripts/fuzz.sh --replay
fi
if [ "${KWIBO_SKIP_SANITIZERS:-0}" != "1" ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKWIBO_SANITIZE=ON -DKWIBO_BUILD_BENCH=OFF
fi
