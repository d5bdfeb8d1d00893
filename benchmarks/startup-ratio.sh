#!/bin/sh
# Runs the JSON parse yardstick and the program's start-up to its first frame side by side on
# 1, 2 and 15 cores at 1280 x 850 and 2560 x 1440, ROUNDS times (default 5), and prints per core
# count and size the medians: the parse time of every JSON document of data/ one after another
# on one thread (the floor), the start-up to the end of loading and to the first frame with their
# multiples of the floor, and the peak memory of the start-up (by GNU time). With several builds,
# every round runs them one after another (A B A B ...) and the table gets one column per build;
# the floor is the last build's, once a round.
# Cores are pinned with taskset from core FIRST_CORE (default 0) on; CORES and SIZES override
# the core counts and window sizes.
# Usage: benchmarks/startup-ratio.sh [-n ROUNDS] BUILD_DIR [BUILD_DIR ...]
set -eu
. "$(dirname "$0")/ratio-options.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for cores in $cores_list; do
    pin="$first-$((first + cores - 1))"
    for size in $sizes; do
        i=0
        while [ "$i" -lt "$rounds" ]; do
            for last in "$@"; do :; done
            taskset -c "$pin" "$last/JsonParseBenchmark" |
                sed -n "s|^JSON: \([0-9.e-]*\) s.*|$cores $size * JSON \1|p" >>"$work/results"
            for build in "$@"; do
                /usr/bin/time -f "PEAK %M" -o "$work/time" taskset -c "$pin" "$build/zalvek.bin" --window "$size" \
                    --screenshot "$work/start.bmp" 2>"$work/log" >/dev/null
                sed -n -e "s|.* INFO: Start abgeschlossen: \([0-9.]*\) s.*|$cores $size $build LOADED \1|p" \
                    -e "s|.* INFO: Erstes Bild: \([0-9.]*\) s.*|$cores $size $build FRAME \1|p" \
                    "$work/log" >>"$work/results"
                sed -n "s|^PEAK \([0-9]*\)|$cores $size $build PEAK \1|p" "$work/time" >>"$work/results"
            done
            i=$((i + 1))
        done
    done
done

awk -v builds="$*" '
    { cell = $1 " " $2
      if (!(cell in seen)) { seen[cell] = 1; cells[++cellCount] = cell }
      n[cell, $3, $4]++; v[cell, $3, $4, n[cell, $3, $4]] = $5 + 0 }
    '"$median_awk"'
    END {
        buildCount = split(builds, names, " ")
        for (c = 1; c <= cellCount; c++) {
            cell = cells[c]; split(cell, part, " ")
            json = median(cell, "*", "JSON")
            printf "\n%s core(s), %s: JSON parse floor %.2f s\n%-14s", part[1], part[2], json, "line"
            for (b = 1; b <= buildCount; b++) printf "  %18s", names[b]
            printf "\n%-14s", "loaded"
            for (b = 1; b <= buildCount; b++) { m = median(cell, names[b], "LOADED"); printf "  %6.2f s %5.2f x", m, m / json }
            printf "\n%-14s", "first frame"
            for (b = 1; b <= buildCount; b++) { m = median(cell, names[b], "FRAME"); printf "  %6.2f s %5.2f x", m, m / json }
            printf "\n%-14s", "peak memory"
            for (b = 1; b <= buildCount; b++) printf "  %14.0f MiB", median(cell, names[b], "PEAK") / 1024
            printf "\n"
        }
    }' "$work/results"
