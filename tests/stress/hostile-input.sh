#!/usr/bin/env bash
# Tens of thousands of random mouse and key messages posted from another process, with
# positions far outside the frame, presses during drags and every key but Escape: the
# editor keeps running and drawing well-formed frames, keeps every control point inside
# the frame, and still ends with exit code 0 on Escape.
# EDITOR_STRESS_MESSAGES sets how many messages (20000 unless set).
source "$(dirname "$0")/stress.sh"
e2e_begin "hostile-input-$E2E_LANES"

readonly kMessages=${EDITOR_STRESS_MESSAGES:-20000}
readonly kCaptureEverySeconds=2
# The editor takes a few hundred messages a second; below 20 it is as good as hung.
readonly kDriverLimitSeconds=$((kMessages / 20 + 60))

e2e_start_editor
stress_park_pointer
stress_locate_record
seed=$(stress_seed)

stress_progress "posting $kMessages messages"
timeout "$kDriverLimitSeconds" wine "$STRESS_DRIVER" hammer "$record" "$seed" "$kMessages" \
    >"$workDir/hammer.log" 2>&1 &
driverPid=$!
capturesTaken=0
start=$SECONDS
lastProgress=$SECONDS
while kill -0 "$driverPid" 2>/dev/null; do
    e2e_check_running
    stress_capture_during "during-$capturesTaken"
    if [ $((SECONDS - lastProgress)) -ge "$kProgressEverySeconds" ]; then
        lastProgress=$SECONDS
        stress_progress "$((SECONDS - start)) s: $(stress_last_report "$workDir/hammer.log")," \
            "$capturesTaken captures"
    fi
    sleep "$kCaptureEverySeconds"
done
stress_finish_driver "$driverPid" "$workDir/hammer.log" "the hostile messages"

# The animation runs about half of the time, and drags move points between captures.
distinct=$(stress_distinct_captures)
echo "$distinct distinct frames among $capturesTaken captures"
{ [ "$distinct" -ge 2 ] && [ $((distinct * 2)) -ge "$capturesTaken" ]; } ||
    e2e_fail "the window showed only $distinct distinct frames in $capturesTaken captures"

stress_check_settled_frame
stress_quit_with_escape
echo "PASS: $kMessages hostile messages: still running, drawing, points inside, exit code 0"
