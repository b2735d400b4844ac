#!/usr/bin/env bash
# Two builds of quillon-convert over the same inputs, byte for byte: standard output, standard
# error and exit status, for every system pair of tests/cli/convert_program_test.cpp's groups and
# its single rows, on LINES mixed lines each (good points, points refused by the reader and by the
# library, comments, blank lines, CR LF and CR line ends, a byte-order mark, a header line, a line
# longer than the reader takes), with 1, 3 and 8 threads and each --on-error.
#
#   bench/cli/same_bytes.sh OLD-PROGRAM NEW-PROGRAM [LINES]     (LINES defaults to 1000000)
set -euo pipefail

old=$1
new=$2
lines=${3:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Geodetic lines of one group's area: latitude and longitude ranges, then good and bad lines mixed.
geodetic() {  # name lat_low lat_high lon_low lon_high seed
    /usr/bin/python3 - "$lines" "$2" "$3" "$4" "$5" "$6" > "$work/$1.gdc" <<'EOF'
import random, sys
n, lat0, lat1, lon0, lon1, seed = int(sys.argv[1]), *map(float, sys.argv[2:6]), int(sys.argv[6])
r = random.Random(seed)
out = sys.stdout
out.write("\ufefflat lon h name\n")
for i in range(2, n + 1):
    k = r.random()
    if k < 0.01:
        line = "95 %.6f 0 P%d" % (r.uniform(lon0, lon1), i)          # the library refuses it
    elif k < 0.02:
        line = "north west P%d" % i                                    # the reader refuses it
    elif k < 0.025:
        line = "# checked to %d" % i
    elif k < 0.03:
        line = ""
    elif k < 0.035:
        line = "%.6f %.6f" % (r.uniform(lat0, lat1), r.uniform(lon0, lon1))
    else:
        line = "%.9f %.9f %.3f P%d" % (r.uniform(lat0, lat1), r.uniform(lon0, lon1), r.uniform(-50, 3000), i)
    if i == n // 2:
        line = "x" * (1 << 20) + " too long"
    end = "\r\n" if i % 7 == 0 else "\r" if i % 101 == 0 else "\n"
    out.write(line + end)
EOF
}

bng="tm:datum=OGB-M,lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000"
geodetic mid 40 46.5 7 12 1
geodetic feet 35 45 9 13 2
geodetic north 84.1 89 -180 180 3
geodetic south -89.8 -85 -180 180 4
geodetic britain 50 58 -6 1 5

failed=0
compare() {  # input, then the options
    local input=$1 marked=""
    shift
    for threads in 1 3 8; do
        for on_error in mark skip stop; do
            local args=("$@" --threads "$threads" --on-error "$on_error")
            local so=0 sn=0
            "$old" "${args[@]}" "$input" > "$work/old.out" 2> "$work/old.err" || so=$?
            "$new" "${args[@]}" "$input" > "$work/new.out" 2> "$work/new.err" || sn=$?
            [ "$on_error" = mark ] && marked="$(wc -l < "$work/old.out") lines out, $(wc -l < "$work/old.err") on standard error, status $so"
            if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err" ||
                [ "$so" != "$sn" ]; then
                echo "DIFFER: ${args[*]} $(basename "$input")" >&2
                failed=1
            fi
        done
    done
    echo "same: $* ($marked with --on-error mark)"
}

group() {  # name, then its systems: every pair, from the points written in the first of each pair
    local name=$1
    shift
    for a in "$@"; do
        local a_text="$work/$name.gdc"
        if [ "$a" != gdc ] && [ "$a" != "gdc:units=ft" ]; then
            a_text="$work/$name.$a"
            "$old" --from gdc --to "$a" --skip-header 1 "$work/$name.gdc" > "$a_text" 2> /dev/null || true
        fi
        for b in "$@"; do
            [ "$a" = "$b" ] && continue
            compare "$a_text" --from "$a" --to "$b" --skip-header 1
        done
    done
}

group mid gdc gcc utm mgrs "tm:lat0=40,lon0=9,k0=0.9996" "lcc:sp1=33,sp2=45,lat0=23,lon0=9"
group feet "gdc:units=ft" "utm:units=ft" "lcc:sp1=40,lon0=10,units=ft"
group north gdc gcc "ps:pole=north" "lcc:sp1=70,sp2=80,lat0=60,lon0=10"
group south gdc gcc "ps:pole=south"
# The single rows' pairs, the datum shifts and the columns among them.
compare "$work/britain.gdc" --from gdc:datum=OGB-M --to "$bng" --skip-header 1
compare "$work/mid.gdc" --from gdc --to utm:fe=-500000,fn=1000 --accuracy --area
compare "$work/mid.gdc" --from gdc:datum=NAS-C --to utm:vdatum=MSL --accuracy --area --skip-header 1
compare "$work/mid.gdc" --from gdc --to mgrs --mgrs-precision 3 --columns 2,1
compare "$work/mid.gdc" --from gdc --to ups
compare "$work/north.gdc" --from gdc --to ups --dms
exit $failed
