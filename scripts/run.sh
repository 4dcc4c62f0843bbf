#!/usr/bin/env bash
# Sets up, builds and runs the app against the demo web API on this machine.
# The demo server starts in the background with its own CA (made at the
# first run under the build tree and reused after), the app trusts that CA,
# and the server stops when the app exits.
#
# Arguments go to the app. The environment may set:
#   KWIBO_API_URL   the base URL of another server: no demo server is
#                   started, and the app talks to that one
#   KWIBO_CA_FILE   the CA file the app trusts for that server (leave it
#                   unset for a server with a publicly trusted certificate)
#   KWIBO_DEMO_ARGS more options for the demo server, split at blanks
#                   (for example "--force-update --coupon-log coupons.jsonl")
#   KWIBO_BUILD_DIR the build tree (default build)
#   KWIBO_NO_BUILD  1: skip the setup and the build
#   KWIBO_APP       the app to start (default <build tree>/src/kwibo)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${KWIBO_BUILD_DIR:-build}
if [ "${KWIBO_NO_BUILD:-0}" != "1" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # Only what this script runs: the app (with its assets and the web
  # view's library) and the demo server, not the tests and benchmarks.
  cmake --build "$build_dir" -j "$(nproc)" --target kwibo kwibo_webkit kwibo_demo_server
fi
app=${KWIBO_APP:-$build_dir/src/kwibo}

# Another server: nothing of ours to start.
if [ -n "${KWIBO_API_URL:-}" ]; then
  app_args=(--api-url "$KWIBO_API_URL")
  if [ -n "${KWIBO_CA_FILE:-}" ]; then
    app_args+=(--ca-file "$KWIBO_CA_FILE")
  fi
  exec "$app" "${app_args[@]}" "$@"
elif [ -n "${KWIBO_CA_FILE:-}" ]; then
  echo "run.sh: KWIBO_CA_FILE is set without KWIBO_API_URL; set both to use another server" >&2
  exit 2
fi

# The demo server reads its standard input from us and stops when it ends,
# so it cannot outlive this script even when the script is killed outright.
server="$build_dir/tools/kwibo_demo_server"
read -r -a demo_args <<<"${KWIBO_DEMO_ARGS:-}"
pipes=$(mktemp -d)
mkfifo "$pipes/in" "$pipes/out"
"$server" --until-stdin-closes "${demo_args[@]}" <"$pipes/in" >"$pipes/out" &
server_pid=$!
exec {to_server}>"$pipes/in" {from_server}<"$pipes/out"
rm -rf "$pipes"

stop_server() {
  exec {to_server}>&-
  kill -TERM "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Its lines: key=value each, then "ready".
api_url=""
ca_file=""
ready=0
while IFS= read -r -t 30 line <&"$from_server"; do
  case $line in
    api-url=*) api_url=${line#api-url=} ;;
    ca-file=*) ca_file=${line#ca-file=} ;;
    ready)
      ready=1
      break
      ;;
  esac
done
exec {from_server}<&-
if [ "$ready" != 1 ] || [ -z "$api_url" ] || [ -z "$ca_file" ]; then
  echo "run.sh: the demo server did not start (its reason is above)" >&2
  exit 1
fi

status=0
"$app" --api-url "$api_url" --ca-file "$ca_file" "$@" {to_server}>&- || status=$?
exit "$status"
