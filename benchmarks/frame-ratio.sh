#!/bin/sh
# Runs the upload floor and the program's pan and zoom benchmarks (the default start and
# --city Moskau) side by side on 1, 2 and 15 cores at 1280 x 850 and 2560 x 1440, ROUNDS times
# (default 5), and prints per core count and size the median of every line and its multiple of
# the median floor of the same cores and size. With several builds, every round runs them one
# after another (A B A B ...), so that they share the machine's load, and the table gets one
# column per build; the floor is the last build's, once a round. Cores are pinned with taskset
# from core FIRST_CORE (default 0) on; CORES and SIZES override the core counts and window sizes.
# Usage: benchmarks/frame-ratio.sh [-n ROUNDS] BUILD_DIR [BUILD_DIR ...]
set -eu
. "$(dirname "$0")/ratio-options.sh"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# Appends "CORES SIZE BUILD LABEL VALUE" for every line of a benchmark run; $prefix names the start.
record() {
    sed -n 's/^\([A-Z][A-Za-z .0-9]*\): \([0-9.e+-]*\) ms\/frame.*/\1|\2/p' |
        while IFS='|' read -r label value; do
            echo "$cores $size $build $prefix$label|$value" >>"$results"
        done
}

for cores in $cores_list; do
    pin="$first-$((first + cores - 1))"
    for size in $sizes; do
        i=0
        while [ "$i" -lt "$rounds" ]; do
            for build in "$@"; do :; done
            prefix=""
            taskset -c "$pin" "$build/UploadFloorBenchmark" "$size" | record
            for build in "$@"; do
                prefix=""
                for mode in pan zoom; do
                    taskset -c "$pin" "$build/zalvek.bin" --window "$size" "--benchmark-$mode" 2>/dev/null | record
                done
                prefix="Moskau "
                for mode in pan zoom; do
                    taskset -c "$pin" "$build/zalvek.bin" --window "$size" --city Moskau "--benchmark-$mode" \
                        2>/dev/null | record
                done
            done
            i=$((i + 1))
        done
    done
done

# One table per core count and size: a row per line, a column per build, each with the
# median and its multiple of the cell's median floor.
awk -F'|' -v builds="$*" '
    { split($1, key, " "); cell = key[1] " " key[2]; build = key[3]
      label = substr($1, length(key[1] key[2] key[3]) + 4)
      if (!(cell in cellSeen)) { cellSeen[cell] = 1; cells[++cellCount] = cell }
      if (label != "FLOOR" && !((cell, label) in labelSeen)) {
          labelSeen[cell, label] = 1; labels[cell, ++labelCount[cell]] = label }
      if (label == "FLOOR") build = "*"
      n[cell, build, label]++; v[cell, build, label, n[cell, build, label]] = $2 + 0 }
    '"$median_awk"'
    END {
        buildCount = split(builds, names, " ")
        for (c = 1; c <= cellCount; c++) {
            cell = cells[c]; split(cell, part, " ")
            floor = median(cell, "*", "FLOOR")
            printf "\n%s core(s), %s: floor %.2f ms/frame\n%-22s", part[1], part[2], floor, "line"
            for (b = 1; b <= buildCount; b++) printf "  %20s", names[b]
            printf "\n"
            for (k = 1; k <= labelCount[cell]; k++) {
                label = labels[cell, k]; printf "%-22s", label
                for (b = 1; b <= buildCount; b++) {
                    m = median(cell, names[b], label)
                    printf "  %8.2f ms %6.1f x", m, m / floor
                }
                printf "\n"
            }
        }
    }' "$results"
