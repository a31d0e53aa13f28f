#!/usr/bin/env bash
# The program imports from KERNEL32, USER32 and GDI32 only, and from them only what the
# shell calls: a fill loop turned into memset, or any runtime, shows here first. The
# clipboard's calls are the copy's and paste's (app/clipboard.cpp), GetKeyState the keys'.
# Usage: check-imports.sh PROGRAM
set -euo pipefail
program=$1
readonly kAllowed="
KERNEL32.dll GetModuleHandleA
KERNEL32.dll Sleep
KERNEL32.dll ExitProcess
KERNEL32.dll GlobalAlloc
KERNEL32.dll GlobalLock
KERNEL32.dll GlobalUnlock
KERNEL32.dll GlobalSize
KERNEL32.dll GlobalFree
USER32.dll RegisterClassA
USER32.dll AdjustWindowRect
USER32.dll CreateWindowExA
USER32.dll ShowWindow
USER32.dll GetDC
USER32.dll ReleaseDC
USER32.dll DestroyWindow
USER32.dll LoadIconA
USER32.dll LoadCursorA
USER32.dll PeekMessageA
USER32.dll GetMessageA
USER32.dll TranslateMessage
USER32.dll DispatchMessageA
USER32.dll DefWindowProcA
USER32.dll PostQuitMessage
USER32.dll MessageBoxA
USER32.dll GetKeyState
USER32.dll OpenClipboard
USER32.dll CloseClipboard
USER32.dll EmptyClipboard
USER32.dll GetClipboardData
USER32.dll SetClipboardData
USER32.dll MessageBeep
GDI32.dll StretchDIBits"

# objdump lists each DLL as "DLL Name: X" followed by its functions, one a line, each
# with its address, hint and name.
imports=$(i686-w64-mingw32-objdump -p "$program" | awk '
    /^\tDLL Name: / { dll = $3; next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll, $3; next }
    /^$/ { dll = "" }')

[ -n "$imports" ] || { echo "FAIL: no imports found in $program" >&2; exit 1; }
unexpected=$(grep -vxF -f <(tail -n +2 <<<"$kAllowed") <<<"$imports" || true)
if [ -n "$unexpected" ]; then
    echo "FAIL: $program imports what the shell may not use:" >&2
    echo "$unexpected" >&2
    exit 1
fi
for dll in KERNEL32.dll USER32.dll GDI32.dll; do
    if ! grep -q "^$dll " <<<"$imports"; then
        echo "FAIL: $program imports nothing from $dll" >&2
        exit 1
    fi
done
echo "$imports"
echo "PASS: $(wc -l <<<"$imports") imports, all from KERNEL32, USER32 and GDI32 and all allowed"
