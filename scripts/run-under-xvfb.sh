#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, with SDL on X11 instead
# of the dummy driver the other suites and tools use. Without xvfb-run the
# command still runs with KWIBO_NO_XVFB=1 set, and says why it skips.
#
#   run-under-xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
#   (default screen: 1280x1024x24)
set -euo pipefail
screen=1280x1024x24
if [ "${1:-}" = "--screen" ]; then
  if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
    echo "run-under-xvfb.sh: --screen takes WIDTHxHEIGHTxDEPTH, e.g. 1200x2000x24" >&2
    exit 2
  fi
  screen=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: run-under-xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]" >&2
  exit 2
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  export KWIBO_NO_XVFB=1
  exec "$@"
fi
export SDL_VIDEODRIVER=x11
# A random first display number keeps parallel runs (other build trees,
# other checkouts) from racing for the same one.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 $screen -nolisten tcp" "$@"
