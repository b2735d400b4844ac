#!/usr/bin/env bash
# Two builds of quillon-convert timed in the same run, interleaved (old, new, old, new, ...): LINES
# random "lat lon" lines to UTM, written to /dev/null and to a real file, with 1, 2, 4, 8 and 15
# threads; the best of ROUNDS each, and new / old.
#
#   bench/cli/compare_builds.sh OLD-PROGRAM NEW-PROGRAM [LINES] [ROUNDS] [FOLDER]
#       (defaults: 10000000 lines, 5 rounds, the file written in /tmp)
set -euo pipefail

old=$1
new=$2
lines=${3:-10000000}
rounds=${4:-5}
folder=${5:-/tmp}
work=$(mktemp -d -p "$folder")
trap 'rm -rf "$work"' EXIT
awk -v n="$lines" 'BEGIN { srand(28); for (i = 0; i < n; i++) printf "%.9f %.9f\n", -80 + 164 * rand(), -180 + 360 * rand() }' \
    > "$work/points.txt"

seconds() {  # program, threads, output: wall time of one run
    local start end
    start=$(date +%s.%N)
    "$1" --from gdc --to utm --threads "$2" "$work/points.txt" > "$3"
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.4f", $2 - $1 }'
}

printf '%-10s %8s %10s %10s %7s\n' output threads old new new/old
for output in /dev/null "$work/out.txt"; do
    for threads in 1 2 4 8 15; do
        best_old=1e9
        best_new=1e9
        for _ in $(seq "$rounds"); do
            t=$(seconds "$old" "$threads" "$output")
            best_old=$(echo "$t $best_old" | awk '{ print ($1 < $2 ? $1 : $2) }')
            t=$(seconds "$new" "$threads" "$output")
            best_new=$(echo "$t $best_new" | awk '{ print ($1 < $2 ? $1 : $2) }')
        done
        name=$([ "$output" = /dev/null ] && echo /dev/null || echo file)
        printf '%-10s %8d %9.3fs %9.3fs %7.3f\n' "$name" "$threads" "$best_old" "$best_new" \
            "$(echo "$best_new $best_old" | awk '{ print $1 / $2 }')"
    done
done
