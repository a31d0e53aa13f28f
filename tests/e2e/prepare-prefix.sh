#!/usr/bin/env bash
# Makes the Wine prefix that every end-to-end test copies, once per build folder:
# booting a fresh prefix takes seconds, copying one a fraction of that.
# Usage: prepare-prefix.sh PREFIX
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ -f "$prefix/system.reg" ]; then exit 0; fi
    rm -rf "$prefix"
    # Without a display wineboot may stop to ask about missing parts; it needs none here.
    DISPLAY="" wineboot -i >"$prefix.log" 2>&1 || true
    wineserver -w
    if [ ! -f "$prefix/system.reg" ]; then
        echo "FAIL: wineboot made no prefix at $prefix; its output is in $prefix.log" >&2
        exit 1
    fi
    echo "prepared $prefix"
) 9>"$prefix.lock"
