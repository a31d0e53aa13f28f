#!/usr/bin/env bash
# The window as the user and the system see it: its title, a client area of exactly
# 1280 x 1024, its outer top-left corner at the screen's, and a caption with system menu
# and minimise box but no sizing border and no maximise box.
source "$(dirname "$0")/harness.sh"
e2e_begin "window-$E2E_LANES"

case $E2E_LANES in
    avx) expectedTitle="${kTitlePrefix}AVX" ;;
    sse2) expectedTitle="${kTitlePrefix}sse2" ;;
esac
# The system adds these two to every visible top-level window with a caption.
readonly kVisible=0x10000000 kClipSiblings=0x04000000
readonly kExpectedStyle=0x00CA0000

e2e_start_editor

title=$(xdotool getwindowname "$windowId")
[ "$title" = "$expectedTitle" ] || e2e_fail "the title is '$title', expected '$expectedTitle'"

info=$(e2e_helper window-info) || e2e_fail "window-info found no window of class Bspline"
echo "$info"
read -r _ left top right bottom < <(grep '^window ' <<<"$info")
read -r _ clientLeft clientTop clientRight clientBottom < <(grep '^client ' <<<"$info")
read -r _ originX originY < <(grep '^origin ' <<<"$info")
read -r _ style < <(grep '^style ' <<<"$info")

[ "$left $top" = "0 0" ] || e2e_fail "the window's outer top-left corner is at ($left, $top), not (0, 0)"
[ "$clientLeft $clientTop $clientRight $clientBottom" = "0 0 $kFrameWidth $kFrameHeight" ] ||
    e2e_fail "the client rectangle is ($clientLeft, $clientTop, $clientRight, $clientBottom)," \
        "not (0, 0, $kFrameWidth, $kFrameHeight)"
# The client area lies inside the outer frame, below the caption.
[ "$originX" -gt 0 ] && [ "$originY" -gt "$originX" ] &&
    [ "$right" -eq $((originX * 2 + kFrameWidth)) ] && [ "$bottom" -ge $((originY + kFrameHeight)) ] ||
    e2e_fail "the client area at ($originX, $originY) does not sit inside the frame ($left, $top, $right, $bottom)"
# What the system reports and where the X server shows the client area agree.
[ "$originX $originY" = "$clientX $clientY" ] ||
    e2e_fail "the system puts the client area at ($originX, $originY), the X server at ($clientX, $clientY)"

ownStyle=$(printf '0x%08X' $((style & ~(kVisible | kClipSiblings))))
[ "$ownStyle" = "$(printf '0x%08X' "$kExpectedStyle")" ] ||
    e2e_fail "the window style is $style ($ownStyle without WS_VISIBLE and WS_CLIPSIBLINGS)," \
        "expected $kExpectedStyle: caption, system menu, minimise box, nothing else"
echo "PASS: title, place, size and style of the window"
