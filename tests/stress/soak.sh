#!/usr/bin/env bash
# The animation on, with random drags and F1 presses, for a set time: the editor stays
# alive, its memory does not grow from the first stretch of the run to the last, and it
# ends with exit code 0 on Escape. EDITOR_SOAK_SECONDS sets the time (60 unless set).
source "$(dirname "$0")/stress.sh"
e2e_begin "soak-$E2E_LANES"

readonly kSoakSeconds=${EDITOR_SOAK_SECONDS:-60}
# The stretches compared: a quarter of the run, at least 10 s and at most a minute.
window=$((kSoakSeconds / 4))
[ "$window" -ge 10 ] || window=10
[ "$window" -le 60 ] || window=60
readonly kWindowSeconds=$window
# The editor allocates nothing after start, and what Wine allocates for a message or a
# frame it frees again: once its code paths have all been used, in the first seconds,
# the resident size stays the same to the page (measured: not one page in a minute).
# 256 KiB leaves room for a few dozen pages touched late. A leak grows steadily, so the
# two stretches' peaks lie three quarters of the run apart: in a one-minute run, 45 s of
# about 200 frames and 190 messages a second, a leak of 32 bytes or more a frame or a
# message grows by more than the tolerance. Longer runs catch smaller leaks.
readonly kToleranceKiB=256
readonly kSampleSeconds=1

e2e_start_editor
stress_park_pointer
stress_locate_record
seed=$(stress_seed)

# stress_resident_kib: the editor process's resident set, from the kernel's view of it.
stress_resident_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$editorPid/status"; }

stress_progress "soaking for $kSoakSeconds s, comparing the first and the last $kWindowSeconds s"
timeout $((kSoakSeconds + 60)) wine "$STRESS_DRIVER" soak "$record" "$seed" "$kSoakSeconds" \
    >"$workDir/soak.log" 2>&1 &
driverPid=$!
samples=$workDir/resident-kib
start=$SECONDS
lastProgress=$SECONDS
while kill -0 "$driverPid" 2>/dev/null; do
    e2e_check_running
    echo "$((SECONDS - start)) $(stress_resident_kib)" >>"$samples"
    if [ $((SECONDS - lastProgress)) -ge "$kProgressEverySeconds" ]; then
        lastProgress=$SECONDS
        stress_progress "soaked $((SECONDS - start)) of $kSoakSeconds s," \
            "resident $(stress_resident_kib) KiB"
    fi
    sleep "$kSampleSeconds"
done
stress_finish_driver "$driverPid" "$workDir/soak.log" "the soak driver"

elapsed=$(tail -n 1 "$samples" | cut -d' ' -f1)
first=$(awk -v end="$kWindowSeconds" '$1 <= end && $2 > max {max = $2} END {print max}' "$samples")
last=$(awk -v from="$((elapsed - kWindowSeconds))" '$1 >= from && $2 > max {max = $2} END {print max}' "$samples")
echo "resident KiB: $(head -n 1 "$samples" | cut -d' ' -f2) at start, $first at most in the" \
    "first $kWindowSeconds s, $last at most in the last $kWindowSeconds s," \
    "$(tail -n 1 "$samples" | cut -d' ' -f2) at the end"
[ "$last" -le $((first + kToleranceKiB)) ] ||
    e2e_fail "the editor grew from $first KiB to $last KiB, more than $kToleranceKiB KiB; samples in $samples"

stress_quit_with_escape
echo "PASS: soaked $kSoakSeconds s: still running, no growth in memory, exit code 0"
