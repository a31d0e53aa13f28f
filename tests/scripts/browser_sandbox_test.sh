#!/usr/bin/env bash
# Chromium's sandbox starts for a user other than root, as the browser tests run Chromium
# for one (with its sandbox on), also where that user cannot make user namespaces: there
# the sandbox needs its setuid helper, Debian's chromium-sandbox, which
# scripts/install-deps installs. Run by root, it makes such a user: nobody, in a user
# namespace of its own whose limit of nested user namespaces is 0. Run by another user, it
# starts Chromium as that user.
#   browser_sandbox_test.sh
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 777 "$work"
page='data:text/html,<p>the sandbox started</p>'
browser=(chromium --headless=new --disable-gpu --no-first-run --user-data-dir="$work/profile"
    --dump-dom "$page")

status=0
if [ "$(id -u)" != 0 ]; then
    "${browser[@]}" >"$work/out" 2>"$work/err" || status=$?
    who="this user"
else
    who="a user without user namespaces"
    mkfifo "$work/mapped"
    # The first shell starts before its root is mapped and so without capabilities in its
    # namespace; the one that it starts once the map is written has them.
    # shellcheck disable=SC2016 # the inner shells expand these
    unshare --user sh -c 'read -r _ <"$1/mapped"; exec sh -c "$2" _ "$@"' _ "$work" '
        echo 0 >/proc/sys/user/max_user_namespaces || exit 1
        work=$1
        shift 2
        exec setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
            env HOME="$work" PATH=/usr/bin:/bin "$@"' "${browser[@]}" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    until [ "$(readlink "/proc/$pid/ns/user")" != "$(readlink /proc/self/ns/user)" ]; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "0 0 65536" >"/proc/$pid/uid_map"
    echo "0 0 65536" >"/proc/$pid/gid_map"
    echo mapped >"$work/mapped"
    wait "$pid" || status=$?
fi
if [ "$status" -ne 0 ] || ! grep -q '<p>the sandbox started</p>' "$work/out"; then
    echo "FAIL: Chromium did not start for $who (exit code $status):" \
        "$(grep -m 1 -i sandbox "$work/err" || tail -n 3 "$work/err")" >&2
    exit 1
fi
echo "Chromium's sandbox started for $who"
