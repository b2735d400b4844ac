#!/usr/bin/env bash
# The workbench's file path against quillon-convert on the same file: N random geodetic points of
# the continental United States on NAD 27 with heights and a name, to WGS 84 UTM above sea level
# (every point shifted and its height moved), the same N plain "lat lon" lines to UTM on one
# datum, and N lines that all fail (a latitude beyond 90). Both read the file and write the
# converted file; best of three each. The workbench's line also says its peak memory, which stays
# the same whatever N, and the longest its event loop went without answering.
#
#   bench/workbench/compare.sh [build] [lines]     (defaults: build, 1000000)
set -euo pipefail

build=${1:-build}
lines=${2:-1000000}
convert=$build/cli/quillon-convert
bench=$build/bench/workbench/workbench_file_bench
for program in "$convert" "$bench"; do
    [ -x "$program" ] || { echo "no executable at $program: build quillon-convert and workbench_file_bench" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$lines" 'BEGIN { srand(27); for (i = 0; i < n; i++) printf "%.6f %.6f %.3f P%d\n", 25 + 24 * rand(), -124 + 57 * rand(), 4000 * rand(), i }' \
    > "$work/survey.txt"
awk -v n="$lines" 'BEGIN { srand(28); for (i = 0; i < n; i++) printf "%.9f %.9f\n", -80 + 164 * rand(), -180 + 360 * rand() }' \
    > "$work/points.txt"
awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) printf "95 %d P%d\n", i % 180, i }' > "$work/refused.txt"

convert_best() {  # file, from, to: best wall time of three in seconds
    local best=""
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$convert" --from "$2" --to "$3" "$1" > "$work/out.txt" 2>/dev/null || true
        end=$(date +%s.%N)
        best=$(echo "$start $end ${best:-1e9}" | awk '{ t = $2 - $1; print (t < $3 ? t : $3) }')
    done
    echo "$best"
}

for case in "survey.txt gdc:datum=NAS-C utm:vdatum=MSL" "points.txt gdc utm" "refused.txt gdc utm"; do
    read -r file from to <<< "$case"
    c=$(convert_best "$work/$file" "$from" "$to")
    w=$("$bench" "$work/$file" "$from" "$to" "$work/out-workbench.txt")
    cmp -s "$work/out.txt" "$work/out-workbench.txt" || { echo "the outputs of $file differ" >&2; exit 1; }
    wb=${w%% s,*}
    printf '%-60s quillon-convert %.3f s   workbench %s   ratio %.2f\n' "$file, $from -> $to ($lines lines):" "$c" "$w" \
        "$(echo "$wb $c" | awk '{ print $1 / $2 }')"
done
