# shellcheck shell=bash
# Sourced after harness.sh by the tests that run a program on an emulated processor: the
# program's own process runs in qemu-user with the CPU model in E2E_CPU_MODEL, so that its
# CPUID and XGETBV answer as that processor and an instruction the model lacks faults;
# Wine's desktop process and wineserver run natively beside it. Emulated, the program
# takes a minute or more to show anything, so E2E_WAIT_SECONDS is set generously.

readonly kWineLoader=/usr/lib/wine/wine
# The guest's address space, reserved whole before the program starts (qemu's -R): the
# 3.86 GiB that qemu-user itself long reserved for 32-bit guests. Wine, started without
# its preloader, claims its fixed addresses only once it runs, the shared user data at
# 0x7ffe0000 first; on loaded hosts that address was sometimes taken by then, and Wine
# ended at once with "failed to map the shared user data: c0000018", exit code 1.
readonly kGuestAddressSpace=0xf7000000

# Makes the relay trace show every call the program makes to the system, and only those
# functions, which keeps the emulated run from slowing further.
emulation_trace_imports() {
    local functions
    functions=$(i686-w64-mingw32-objdump -p "$E2E_PROGRAM" | awk '
        /^\tDLL Name: / { dll = tolower($3); sub(/\.dll$/, "", dll); next }
        dll != "" && /^\t[0-9a-f]+\t/ { printf "%s%s.%s", sep, dll, $3; sep = ";" }
        /^$/ { dll = "" }')
    [ -n "$functions" ] || e2e_fail "no imports found in $E2E_PROGRAM"
    # shellcheck disable=SC2154 # workDir is the harness's, sourced before this file
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d "$functions" /f \
        >"$workDir/reg.log" 2>&1 || e2e_fail "could not set the relay list; see $workDir/reg.log"
}

# emulation_start_editor WINEDEBUG: starts the program on the emulated processor, with the
# given debug channels, its output in editor.log.
emulation_start_editor() {
    e2e_require_env E2E_CPU_MODEL
    command -v qemu-i386 >/dev/null || e2e_fail "qemu-i386 is missing (Debian package qemu-user)"
    [ -x "$kWineLoader" ] || e2e_fail "Wine's 32-bit loader $kWineLoader is missing (wine32)"
    # Without WINELOADERNOEXEC the loader would start itself again, natively.
    WINELOADERNOEXEC=1 WINEDEBUG=$1 qemu-i386 -R "$kGuestAddressSpace" -cpu "$E2E_CPU_MODEL" \
        "$kWineLoader" "$E2E_PROGRAM" >"$workDir/editor.log" 2>&1 &
    # shellcheck disable=SC2034 # the harness's, which watches and stops the editor by it
    editorPid=$!
    emulationStart=$SECONDS
}

emulation_elapsed() { echo "$((SECONDS - emulationStart))s"; }

# The program's calls, one a line as NAME(ARGS), from the thread that made the first call
# matching the pattern: the calls that return into the program's image at 0x00400000.
emulation_thread_calls() {
    local log=$1 pattern=$2 thread
    thread=$(grep -a -m 1 -E "^[0-9a-f]+:Call [A-Za-z0-9]+\.$pattern.* ret=0040" "$log" |
        cut -d: -f1) || true
    [ -n "$thread" ] || e2e_fail "the relay trace holds no call like $pattern; see $log"
    grep -aE "^$thread:Call [A-Za-z0-9]+\.[A-Za-z]+\(.* ret=0040" "$log" |
        sed -E 's/^[0-9a-f]+:Call [A-Za-z0-9]+\.//; s/ ret=[0-9a-f]+$//'
}
