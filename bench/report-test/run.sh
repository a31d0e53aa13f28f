#!/usr/bin/env bash
# The report read as on each kind of processor, from figures written by hand in the
# shape of a Zen 2 run: rep stosd 1.3 x the fastest fill, the 8-lane evaluator 4.8 x the
# scalar loop and 1.89 x the 4-lane one, the overlay 1.09 and 1.18 x its rows' stores.
# Each case gives the processor, the figures files, the lines the report must show and
# the lines it must not.
# Usage: run.sh BENCH_REPORT
set -uo pipefail
report=$1
here=$(dirname "$(realpath "$0")")
failures=0

clear_4='^  ClearFrame / floor \(AVX store loop\), 4-lane program +1\.299 '
eight_over_scalar='^  8-lane evaluation speed / scalar loop +4\.800 '
eight_over_four='^  8-lane / 4-lane evaluation speed, each over its scalar loop +1\.888 '
overlay_4='^  \(RenderScene - clear\) / clear, overlay on, 4-lane program +0\.200 +- +-$'
overlay_floor_4='^  DrawOverlay / a store in each of its rows, 4-lane program +1\.091 +<= 1\.25 +yes$'
overlay_floor_8='^  DrawOverlay / a store in each of its rows, 8-lane program +1\.182 +<= 1\.25 +yes$'
no_goal=' +- no goal for this processor$'

# name | processor | 8-lane figures | must show (;-separated) | must not show
cases=(
  "Zen 2 holds its own goals|0x17:0x31|avx.figures|${clear_4}+<= 1\.50\* +yes$;${eight_over_scalar}+>= 4\.50\* +yes$;${eight_over_four}+>= 1\.60\* +yes$;^  Zen 2, this one |( NO| noise| no goal for this processor)$|^noise:"
  "another Zen 2 model is Zen 2 too|0x17:0xA0|avx.figures|${clear_4}+<= 1\.50\* +yes$;^  Zen 2, this one | NO$"
  "Zen 3's goals miss the same figures|0x19:0x21|avx.figures|${clear_4}+<= 1\.05\* +NO$;${eight_over_scalar}+>= 5\.00\* +NO$;${eight_over_four}+>= 1\.60\* +yes$;^  Zen 3, this one |noise"
  "Zen 1 has goals of its own|0x17:0x08|avx.figures|${clear_4}+<= 1\.25\* +NO$;${eight_over_scalar}+>= 2\.60\* +yes$;${eight_over_four}+>= 1\.00\* +yes$|^noise:"
  "another processor shows the figures without a goal|0x6:0x55|avx.figures|${clear_4}${no_goal};${eight_over_scalar}${no_goal};${eight_over_four}${no_goal};${overlay_4};^  This processor is none of them| NO$"
  "the overlay's goal holds on every processor|0x6:0x55|avx.figures|${overlay_floor_4};${overlay_floor_8}|^  DrawOverlay.*no goal"
  "the overlay's goal is the same on a processor with goals|0x17:0x31|avx.figures|${overlay_floor_4};${overlay_floor_8};${overlay_4}| NO$"
  "an AMD family of no known goals has none|0x19:0x61|avx.figures|${eight_over_four}${no_goal}| NO$"
  "a clear just under the fill that it is, is not noise|0x19:0x21|avx-clear-at-floor.figures|^  ClearFrame / floor \(rep stosd\), 8-lane program +0\.980 +<= 1\.05\* +yes$|noise"
  "the noise note comes with a noise row|0x17:0x31|avx-quiet-clear.figures|^  ClearFrame / floor \(AVX store loop\), 8-lane program +0\.909 +<= 1\.50\* +noise$;^noise: a ratio that cannot be|^  ClearFrame.*4-lane.* noise$"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name processor eight shown absent <<<"$row"
    output=$("$report" --as-processor="$processor" "$here" "$here/sse2.figures" "$here/$eight")
    problems=()
    IFS=';' read -ra patterns <<<"$shown"
    for pattern in "${patterns[@]}"; do
        grep -Eq -- "$pattern" <<<"$output" || problems+=("no line matches: $pattern")
    done
    if grep -Eq -- "$absent" <<<"$output"; then
        problems+=("a line should not be there: $(grep -E -- "$absent" <<<"$output" | head -n 1)")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
    else
        failures=$((failures + 1))
        echo "FAIL: $name (--as-processor=$processor, $eight)"
        printf '  %s\n' "${problems[@]}"
        echo "  the report:"
        # shellcheck disable=SC2001 # every line indented, which one substitution cannot say
        sed 's/^/    /' <<<"$output"
    fi
done

# Without the option the report reads this machine's processor.
if ! "$report" "$here" "$here/sse2.figures" "$here/avx.figures" | grep -q '^Processor: .*family 0x'; then
    failures=$((failures + 1))
    echo "FAIL: the report names no processor of its own"
fi
if "$report" --as-processor=0x17 "$here" "$here/sse2.figures" >/dev/null; then
    failures=$((failures + 1))
    echo "FAIL: a processor without its model was taken"
fi
exit $((failures > 0))
