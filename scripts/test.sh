#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in two trees: a normal build
# with warnings as errors (gcc), then one clang tree under AddressSanitizer
# and UBSan that runs the suite again and replays the fuzz corpora (its fuzz
# targets are built in it).
#
# KWIBO_COMPILER_LAUNCHER (e.g. ccache) is put in front of the compilers of
# both trees when set. KWIBO_SKIP_SANITIZERS=1 skips the suite under the
# sanitizers, KWIBO_SKIP_FUZZ=1 the replay; with both, no clang tree is built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The module graph first: a declared dependency that the includes do not
# match fails here in a second, before any build.
python3 tools/check_deps.py
python3 tools/check_deps_test.py
# Every C++ file as the repository's .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

jobs=$(nproc)
launcher=()
if [ -n "${KWIBO_COMPILER_LAUNCHER:-}" ]; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$KWIBO_COMPILER_LAUNCHER" -DCMAKE_CXX_COMPILER_LAUNCHER="$KWIBO_COMPILER_LAUNCHER")
fi
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DKWIBO_WERROR=ON "${launcher[@]}" "$@" >/dev/null
}
run_suite() {
  local dir=$1
  shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 120
  # The galleries are drawn, not asserted: a person looks at build/gallery.
  cmake --build "$dir" --target gallery
  # The real app against the demo web API, step by step: it fails on an
  # error line, a step that never comes, or a sanitizer report.
  cmake --build "$dir" --target tour
}

# clang-tidy before any build: it needs only the configured tree's compile
# database, so a finding fails here in a couple of minutes.
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
bash scripts/tidy.sh build "$jobs"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Every screen's screenshots at the five screen sizes, in build/screens/,
# the tools side by side.
cmake --build build --target screens -j "$jobs"
# The README's pictures can be drawn again (into the build tree here, so a
# test run never rewrites docs/).
bash scripts/docs-screenshots.sh build/docs-check

skip_sanitizers=${KWIBO_SKIP_SANITIZERS:-0}
skip_fuzz=${KWIBO_SKIP_FUZZ:-0}
if [ "$skip_sanitizers" = "1" ] && [ "$skip_fuzz" = "1" ]; then
  exit 0
fi
# One clang tree for both: every module carries ASan, UBSan and the fuzzer's
# coverage hooks, the fuzz targets link libFuzzer.
# A tree configured by another compiler (the earlier gcc sanitizer tree)
# starts over: CMake cannot switch the compiler of a configured tree.
if [ -f build-sanitize/CMakeCache.txt ] &&
  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' build-sanitize/CMakeCache.txt; then
  rm -rf build-sanitize/CMakeCache.txt build-sanitize/CMakeFiles
fi
sanitize_args=(-DCMAKE_BUILD_TYPE=Debug -DKWIBO_SANITIZE=ON -DKWIBO_FUZZ=ON -DKWIBO_BUILD_BENCH=OFF
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
if [ "$skip_sanitizers" != "1" ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize "${sanitize_args[@]}"
else
  configure build-sanitize "${sanitize_args[@]}"
fi
# Every fuzz target over its corpus once (a few seconds); scripts/fuzz.sh
# fuzzes them for longer.
if [ "$skip_fuzz" != "1" ]; then
  KWIBO_FUZZ_BUILD_DIR=build-sanitize bash scripts/fuzz.sh --replay
fi
