#!/usr/bin/env bash
# scripts/run-editor web started twice at once, in a fresh copy of the repository and again
# once it is built: one of the two serves the page, the other ends with one line that names
# the port as taken, and only one of them builds. And a port that only root may take,
# asked for by another user, is answered in one line before anything is built.
#   serve_web_test.sh REPOSITORY
set -euo pipefail
repo=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/repository
mkdir "$copy"
tar -C "$repo" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A port that nothing listens on; the two starts race for it.
port=$(python3 -c '
import socket
with socket.create_server(("127.0.0.1", 0)) as probe:
    print(probe.getsockname()[1])')

# start_twice LABEL: both starts at once; checks what each says and that the one left
# serves the page, then ends it.
start_twice() {
    local label=$1 side ended="" serving="" status=0 builders=0 log
    declare -A pids=()
    for side in a b; do
        EDITOR_WEB_PORT=$port bash "$copy/scripts/run-editor" web >"$work/$label-$side.log" 2>&1 &
        pids[$side]=$!
    done
    # The first to end is the one that found the port taken, or a start that failed.
    wait -n "${pids[a]}" "${pids[b]}" || status=$?
    for side in a b; do
        if kill -0 "${pids[$side]}" 2>/dev/null; then serving=$side; else ended=$side; fi
    done
    if [ -z "$serving" ] || [ -z "$ended" ]; then
        fail "$label: not one start serving and one ended: $(cat "$work/$label-a.log" "$work/$label-b.log")"
        return
    fi
    log=$work/$label-$ended.log
    if [ "$status" -ne 1 ] || [ "$(grep -c "^Port $port is in use on 127.0.0.1" "$log")" -ne 1 ] ||
        grep -qE 'Traceback|Error|^Open ' "$log"; then
        fail "$label: the second start ended with exit code $status and: $(cat "$log")"
    fi
    log=$work/$label-$serving.log
    until grep -q "^Open http://127.0.0.1:$port/ " "$log"; do
        if ! kill -0 "${pids[$serving]}" 2>/dev/null; then
            fail "$label: the start that was left ended without serving: $(cat "$log")"
            return
        fi
        sleep 0.2
    done
    if ! python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=30).read()' \
        "http://127.0.0.1:$port/main.js"; then
        fail "$label: the page's main.js is not served"
    fi
    kill "${pids[$serving]}"
    wait "${pids[$serving]}" || true
    for side in a b; do
        grep -q ' Building CXX object ' "$work/$label-$side.log" && builders=$((builders + 1))
    done
    [ "$builders" -le 1 ] || fail "$label: both starts compiled the modules"
    echo "$label: start $serving served, start $ended ended with: $(grep "^Port" "$work/$label-$ended.log")"
}

start_twice cold
start_twice warm

# The refusal of a port below the unprivileged ones, for a user other than root; root here
# asks as nobody, who may read the copy. The port is one that nothing listens on.
unprivileged=$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start)
low=""
for candidate in 80 81 8 1023; do
    if [ "$candidate" -lt "$unprivileged" ] && bash "$copy/scripts/port-free" "$candidate"; then
        low=$candidate
        break
    fi
done
if [ -z "$low" ]; then
    echo "no free port below $unprivileged that only root may take: its refusal is not checked"
else
    asUser=()
    if [ "$(id -u)" = 0 ]; then
        chmod o+rx "$work"
        asUser=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
            env PATH=/usr/local/bin:/usr/bin:/bin)
    fi
    rm -rf "$copy/build"
    status=0
    output=$(EDITOR_WEB_PORT=$low "${asUser[@]}" bash "$copy/scripts/run-editor" web 2>&1) || status=$?
    if [ "$status" -ne 1 ] || [ "$(wc -l <<<"$output")" -ne 1 ] || ! grep -q "^Port $low needs root" <<<"$output"; then
        fail "port $low as a user: exit code $status, output: $output"
    fi
    [ ! -e "$copy/build" ] || fail "port $low as a user: something was built before the refusal"
    # The server's own answer, where a port is refused after the checks before it.
    status=0
    output=$("${asUser[@]}" python3 "$copy/scripts/serve-site.py" "$copy" "$low" "Open {url}" 2>&1) ||
        status=$?
    if [ "$status" -ne 1 ] || [ "$(wc -l <<<"$output")" -ne 1 ] || ! grep -q "^Port $low is refused" <<<"$output"; then
        fail "the server on port $low as a user: exit code $status, output: $output"
    fi
fi

[ "$failures" -eq 0 ] && echo "two starts at once and a refused port each answered in one line"
