#!/usr/bin/env bash
# Runs a test executable on a virtual X server of its own, with SDL on X11
# instead of the dummy driver the other suites use. Without xvfb-run the
# executable still runs, and its tests skip saying why.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  export KWIBO_NO_XVFB=1
  exec "$@"
fi
export SDL_VIDEODRIVER=x11
# A random first display number keeps parallel runs (other build trees,
# other checkouts) from racing for the same one.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
