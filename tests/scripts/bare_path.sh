# shellcheck shell=bash
# Sourced by the script tests: bare_path FOLDER PATTERN... fills FOLDER with links to every
# program on PATH whose name matches none of the shell patterns, the first of each name as
# PATH finds it, so that a command run with PATH=FOLDER sees a machine without those.
bare_path() {
    local bare=$1 folder tool name pattern skip
    shift
    mkdir -p "$bare"
    local -a folders
    IFS=: read -ra folders <<<"$PATH"
    for folder in "${folders[@]}"; do
        for tool in "$folder"/*; do
            name=${tool##*/}
            skip=0
            for pattern in "$@"; do
                # shellcheck disable=SC2053 # the pattern is matched as a pattern
                [[ "$name" == $pattern ]] && skip=1
            done
            if [ "$skip" -eq 0 ] && [ -x "$tool" ] && [ ! -e "$bare/$name" ]; then
                ln -s "$tool" "$bare/$name"
            fi
        done
    done
}
