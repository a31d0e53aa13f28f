#!/usr/bin/env bash
# The release archive, made as the README says (the package target): the files it holds,
# the programs in it the same as the build's, its SHA256SUMS passing sha256sum -c, the two
# texts with Windows line ends, what README.txt tells, and each program's version resource.
# The programs and their descriptions are the build's programs.tsv (cmake/variants.cmake).
# Usage: package.sh BUILD_DIR VERSION PROGRAM_DIR WORK_DIR
set -euo pipefail
build=$1
version=$2
programs=$3
work=$4
readonly kTop=curve-editor-$version-win32
readonly kArchive=$build/$kTop.zip

fail() {
    echo "FAIL: $*" >&2
    echo "the unpacked archive is kept in $work" >&2
    exit 1
}

# The program files, a line each, and each one's description.
programFiles=""
declare -A descriptions=()
while IFS=$'\t' read -r _ program description; do
    programFiles+="$program.exe"$'\n'
    descriptions[$program.exe]=$description
done <"$build/programs.tsv"
[ -n "$programFiles" ] || fail "$build/programs.tsv lists no program"
sortedPrograms=$(sort <<<"${programFiles%$'\n'}")

rm -f "$kArchive"
cmake --build "$build" --target package >"$build/package.log" 2>&1 ||
    fail "the package target failed; see $build/package.log"
[ -f "$kArchive" ] || fail "the package target wrote no $kArchive"

expected=$( (printf '%s\n' LICENSE.txt README.txt SHA256SUMS && echo "$sortedPrograms") |
    sed "s|^|$kTop/|" | sort)
listed=$(unzip -Z1 "$kArchive" | grep -v '/$' | sort)
[ "$listed" = "$expected" ] || fail "the archive holds:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected"

rm -rf "$work"
mkdir -p "$work"
unzip -q "$kArchive" -d "$work"
folder=$work/$kTop

for program in $sortedPrograms; do
    cmp -s "$folder/$program" "$programs/$program" ||
        fail "$program in the archive differs from the build's $programs/$program"
done
(cd "$folder" && sha256sum -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails in the archive"
[ "$(awk '{ print $2 }' "$folder/SHA256SUMS" | sort)" = "$sortedPrograms" ] ||
    fail "SHA256SUMS does not list exactly the programs: $(cat "$folder/SHA256SUMS")"

# Every line, the last included, ends with CR LF.
for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$folder/$text")
    crlf=$(grep -c $'\r$' "$folder/$text" || true)
    lastTwo=$(tail -c 2 "$folder/$text" | od -An -tx1 | tr -d ' ')
    { [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [ "$lastTwo" = 0d0a ]; } ||
        fail "$text has $lines lines of which $crlf end with CR LF"
done
grep -q "^Curve editor $version"$'\r$' "$folder/README.txt" || fail "README.txt does not name version $version"
# What a person reads before starting a program: the screen it needs, the Windows
# versions, the keys, and each program's refusal exactly as its error box shows it (the text is
# read from the program itself; the README may wrap it across lines).
readme=$(tr -s ' \r\n' ' ' <"$folder/README.txt")
for program in $sortedPrograms; do
    refusal=$(strings -n 20 "$folder/$program" | grep -m 1 '^This program needs a processor')
    [ -n "$refusal" ] || fail "$program holds no refusal text"
    grep -qF "\"$refusal\"" <<<"$readme" || fail "README.txt does not quote $program's refusal: $refusal"
done
for words in "1280 x 1024 pixels plus the window's title bar" "Windows versions: Vista, 7, 8, 8.1, 10 and 11" \
    "display scaling" "Ctrl+Z undoes" "Ctrl+Y or Ctrl+Shift+Z" "Ctrl+C puts the curve on the clipboard" \
    "Ctrl+V places the curve"; do
    grep -qF "$words" <<<"$readme" || fail "README.txt does not say: $words"
done
grep -q '^Copyright (c) the curve editor authors'$'\r$' "$folder/LICENSE.txt" ||
    fail "LICENSE.txt lacks the copyright line"

# version_string PROGRAM KEY: the value after KEY among the version resource's UTF-16
# strings. awk reads to the end, so that no writer ends on SIGPIPE.
version_string() {
    wrestool -x --raw -t 16 "$1" | strings -el |
        awk -v key="$2" 'found == 1 { print; found = 2 } $0 == key && !found { found = 1 }'
}

expect_string() {
    local program=$1 key=$2 value=$3 got
    got=$(version_string "$folder/$program" "$key")
    [ "$got" = "$value" ] || fail "$program: $key is '$got', expected '$value'"
}

for program in $sortedPrograms; do
    description=${descriptions[$program]}
    expect_string "$program" FileDescription "$description"
    expect_string "$program" ProductName "Curve editor"
    expect_string "$program" OriginalFilename "$program"
    expect_string "$program" FileVersion "$version"
    expect_string "$program" ProductVersion "$version"
    echo "$program: $description, version $version"
done
rm -rf "$work"
echo "PASS: $kArchive holds every program as built, their checksums, the two texts and the version resources"
