#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over our own sources in
# src/, tools/ and tests/, in parallel, and fails on any finding. It reads the
# compile database of a configured tree; configuring is enough, the headers
# the build generates are written at configure time.
#
# Usage: scripts/tidy.sh [BUILD_DIR [JOBS]]   (default: build, nproc)
#
# Findings are reported for those files and the headers under src/, tools/
# and tests/ they include; system headers and anything generated in a build
# tree are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}

if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure $build first" >&2
  exit 1
fi

# Anchored at this checkout, so that a build tree inside it never matches.
root=$(printf '%s' "$PWD" | sed 's/[][\.*^$+?(){}|]/\\&/g')
log=$(mktemp)
trap 'rm -f "$log"' EXIT

start=$SECONDS
if run-clang-tidy -p "$build" -j "$jobs" -quiet -header-filter="^$root/(src|tools|tests)/" \
  "^$root/(src|tools|tests)/" >"$log" 2>&1; then
  echo "tidy: no findings ($((SECONDS - start)) s)"
  exit 0
fi
# run-clang-tidy prints each command and a count per file; only the
# findings (and any file that would not parse) are worth reading.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -e '^clang-tidy[-0-9]* ' -e '^[0-9]* warnings\? generated\.$' >&2 || true
echo "tidy: findings above; fix them or suppress one with NOLINT(check) and a reason" >&2
exit 1
