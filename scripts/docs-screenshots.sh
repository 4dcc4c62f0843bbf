#!/usr/bin/env bash
# Writes the README's screenshots (docs/meter.png, docs/coupon.png): two
# steps of the headless tour at the small phone size, from a built tree.
#
#   scripts/docs-screenshots.sh [OUTPUT_DIR]    (default docs)
#
# KWIBO_BUILD_DIR names the build tree (default build); the tour is built
# there if it is not yet.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
build_dir=${KWIBO_BUILD_DIR:-build}
cmake --build "$build_dir" --target kwibo_tour kwibo_assets >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$build_dir/tools/tour/kwibo_tour" "$work/tour" 320x480 >"$work/log" 2>&1; then
  cat "$work/log" >&2
  exit 1
fi
mkdir -p "$out"
cp "$work/tour/320x480/06e-back-to-meter.png" "$out/meter.png"
cp "$work/tour/320x480/09-coupon-typed.png" "$out/coupon.png"
echo "docs-screenshots: $out/meter.png $out/coupon.png"
