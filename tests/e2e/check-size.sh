#!/usr/bin/env bash
# The program stays small: a frame buffer that landed in initialised data, or a runtime
# linked in, shows as a jump in size.
# Usage: check-size.sh PROGRAM MAX_BYTES
set -euo pipefail
program=$1
maxBytes=$2
# A limit that is no number would make the comparison below an error, which "if" takes
# for false.
if ! [[ "$maxBytes" =~ ^[1-9][0-9]*$ ]]; then
    echo "FAIL: the limit '$maxBytes' is not a number of bytes" >&2
    exit 2
fi
size=$(stat -c %s "$program")
if [ "$size" -gt "$maxBytes" ]; then
    echo "FAIL: $program is $size bytes, more than $maxBytes" >&2
    exit 1
fi
echo "PASS: $program is $size bytes, at most $maxBytes"
