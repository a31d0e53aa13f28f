# shellcheck shell=bash
# The one place where Wine prefixes are made, sourced by cmake/run-under-wine and by the
# session harness of the end-to-end and stress tests.
#
# A build folder boots one prefix, the template, and never runs a program in it. Every
# run gets a copy in which the program modules (about 580 MB of the template's 590) are
# hard links and the rest, the registry and the few files Wine rewrites, are real
# copies: a copy costs a few MB and a fraction of a second. Wine writes its registry by
# renaming a new file over the old one, so not even that would reach the template
# through a link; the modules are written only when a prefix is booted or updated, which
# a copy of a template of the same Wine never needs.

export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Files of a prefix that Wine reads and never writes after booting it.
readonly kWineReadOnlyPatterns=(-iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o
    -iname '*.sys' -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.acm' -o -iname '*.cpl')

# wine_prefix_template_ready TEMPLATE: boots TEMPLATE unless it is there already. Any
# number of callers may ask at once; one boots, the others wait for it.
wine_prefix_template_ready() {
    local template
    template=$(realpath -m "$1")
    mkdir -p "$(dirname "$template")"
    (
        flock 9
        [ -f "$template/system.reg" ] && exit 0
        rm -rf "$template"
        echo "booting the Wine prefix $template (a minute at most)" >&2
        # Without a display wineboot may stop to ask about missing parts; it needs none here.
        WINEPREFIX=$template WINEDEBUG=${WINEDEBUG:-fixme-all} DISPLAY="" \
            wineboot -i >"$template.log" 2>&1 || true
        WINEPREFIX=$template wineserver -w
        if [ ! -f "$template/system.reg" ]; then
            echo "FAIL: wineboot made no prefix at $template; its output is in $template.log" >&2
            exit 1
        fi
    ) 9>"$template.lock"
}

# wine_prefix_copy TEMPLATE COPY: a fresh prefix at COPY, as described above. Falls back
# to a full copy where COPY lies on another file system than TEMPLATE.
wine_prefix_copy() {
    local template copy
    template=$(realpath "$1")
    copy=$(realpath -m "$2")
    rm -rf "$copy"
    if ! cp -a --link "$template" "$copy" 2>/dev/null; then
        rm -rf "$copy"
        cp -a "$template" "$copy"
        return
    fi
    # Break the links of everything Wine may write to.
    (cd "$template" && find . -type f ! \( "${kWineReadOnlyPatterns[@]}" \) -print0 |
        xargs -0 -r cp -a --remove-destination --parents -t "$copy")
}
