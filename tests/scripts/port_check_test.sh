#!/usr/bin/env bash
# scripts/run-editor web names a port in use before it installs anything, so it must tell
# a taken port from a free one on a machine that has no python3 yet. Here every program
# on PATH but python is there; a listener started with the full PATH holds the port.
#   port_check_test.sh REPOSITORY
set -euo pipefail
repo=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bare=$work/bin
# shellcheck disable=SC1091 # bare_path.sh, beside this file
source "$(dirname "$0")/bare_path.sh"
bare_path "$bare" 'python*'
if PATH=$bare command -v python3 >/dev/null; then
    echo "FAIL: python3 is still on the PATH meant to lack it" >&2
    exit 1
fi

failures=0
# expect WHAT STATUS OUTPUT_PATTERN COMMAND...: runs COMMAND with the bare PATH.
expect() {
    local what=$1 want=$2 pattern=$3 status=0 output
    shift 3
    output=$(PATH=$bare "$@" 2>&1) || status=$?
    if [ "$status" -ne "$want" ] || ! grep -qE "$pattern" <<<"$output"; then
        echo "FAIL: $what: exit code $status (expected $want), output: $output" >&2
        failures=$((failures + 1))
    fi
}

# The listener prints the port that the system gave it, and holds it until its input ends.
coproc listener {
    exec python3 -c '
import socket, sys
server = socket.create_server(("127.0.0.1", 0))
print(server.getsockname()[1], flush=True)
sys.stdin.read()'
}
# shellcheck disable=SC2154 # coproc sets it, which this shellcheck does not know
listenerPid=$listener_PID
listenerInput=${listener[1]}
read -r -t 60 port <&"${listener[0]}"

expect "a port with a listener" 1 "" bash "$repo/scripts/port-free" "$port"
expect "run-editor web on a port with a listener" 1 "^Port $port is in use on 127.0.0.1" \
    env EDITOR_WEB_PORT="$port" bash "$repo/scripts/run-editor" web
for bad in 0 65536 "8000; true" "../8000" "-1"; do
    expect "run-editor web on the port '$bad'" 1 "^Not a port number" \
        env EDITOR_WEB_PORT="$bad" bash "$repo/scripts/run-editor" web
done

# Closing its input ends the listener, and the port is free again.
exec {listenerInput}>&-
wait "$listenerPid"
expect "the port after the listener ended" 0 "" bash "$repo/scripts/port-free" "$port"

[ "$failures" -eq 0 ] && echo "port checks passed on port $port without python3"
