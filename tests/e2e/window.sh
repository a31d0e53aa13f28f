#!/usr/bin/env bash
# The window as the user and the system see it: its title, a client area of exactly
# 1280 x 1024, its outer top-left corner at the screen's, and a caption with system menu
# and minimise box but no sizing border and no maximise box.
source "$(dirname "$0")/harness.sh"
e2e_begin "window-$E2E_LANES"

expectedTitle=$E2E_WINDOW_TITLE
# The system adds these two to every visible top-level window with a caption.
readonly kVisible=0x10000000 kClipSiblings=0x04000000
readonly kExpectedStyle=0x00CA0000

e2e_start_editor

title=$(xdotool getwindowname "$windowId")
[ "$title" = "$expectedTitle" ] || e2e_fail "the title is '$title', expected '$expectedTitle'"

info=$(e2e_helper window-info) || e2e_fail "window-info found no window of class Bspline"
echo "$info"

# The values of one line of window-info's output, after its first word.
e2e_info_line() {
    local values
    values=$(awk -v key="$1" '$1 == key { $1 = ""; print substr($0, 2) }' <<<"$info")
    [ -n "$values" ] || e2e_fail "window-info printed no '$1' line"
    echo "$values"
}
windowLine=$(e2e_info_line window)
clientLine=$(e2e_info_line client)
originLine=$(e2e_info_line origin)
style=$(e2e_info_line style)
read -r left top right bottom <<<"$windowLine"
read -r originX originY <<<"$originLine"

[ "$left $top" = "0 0" ] ||
    e2e_fail "the window's outer top-left corner is at ($left, $top), not (0, 0)"
[ "$clientLine" = "0 0 $kFrameWidth $kFrameHeight" ] ||
    e2e_fail "the client rectangle is ($clientLine), not (0 0 $kFrameWidth $kFrameHeight)"
{ [ "$originX" -ge "$left" ] && [ "$originY" -ge "$top" ] &&
    [ $((originX + kFrameWidth)) -le "$right" ] &&
    [ $((originY + kFrameHeight)) -le "$bottom" ]; } ||
    e2e_fail "the client area at ($originX, $originY) does not lie inside the window ($windowLine)"
# What the system reports and where the X server shows the client area agree.
[ "$originX $originY" = "$clientX $clientY" ] ||
    e2e_fail "the system puts the client area at ($originX, $originY)," \
        "the X server at ($clientX, $clientY)"

ownStyle=$(printf '0x%08X' $((style & ~(kVisible | kClipSiblings))))
[ "$ownStyle" = "$(printf '0x%08X' "$kExpectedStyle")" ] ||
    e2e_fail "the window style is $style ($ownStyle without WS_VISIBLE and WS_CLIPSIBLINGS)," \
        "expected $kExpectedStyle: caption, system menu, minimise box, nothing else"
echo "PASS: title, place, size and style of the window"
