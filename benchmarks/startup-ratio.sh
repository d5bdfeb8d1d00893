#!/bin/sh
# Runs the JSON parse yardstick and the program's start-up to its first frame side by side,
# ROUNDS times (default 5), and prints the medians: the parse time of every JSON document of
# data/ one after another, the start-up to the end of loading and to the first frame with
# their multiples of the parse time, and the peak memory of the start-up (by GNU time).
# Usage: benchmarks/startup-ratio.sh BUILD_DIR [ROUNDS]
set -eu
build=${1:?usage: startup-ratio.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
    "$build/JsonParseBenchmark" | sed -n 's/^JSON: \([0-9.e-]*\) s.*/JSON \1/p' >>"$work/results"
    /usr/bin/time -f "PEAK %M" -o "$work/time" "$build/zalvek.bin" --screenshot "$work/start.bmp" 2>"$work/log" >/dev/null
    sed -n -e 's/.* INFO: Start abgeschlossen: \([0-9.]*\) s.*/LOADED \1/p' \
        -e 's/.* INFO: Erstes Bild: \([0-9.]*\) s.*/FRAME \1/p' "$work/log" >>"$work/results"
    sed -n 's/^PEAK \([0-9]*\)/PEAK \1/p' "$work/time" >>"$work/results"
    i=$((i + 1))
done
# The median of one label's values.
median() {
    sed -n "s/^$1 //p" "$work/results" | sort -g |
        awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
json=$(median JSON)
loaded=$(median LOADED)
frame=$(median FRAME)
peak=$(median PEAK)
awk -v json="$json" -v loaded="$loaded" -v frame="$frame" -v peak="$peak" 'BEGIN {
    printf "JSON parse      %6.2f s\n", json
    printf "loaded          %6.2f s  %5.2f x JSON\n", loaded, loaded / json
    printf "first frame     %6.2f s  %5.2f x JSON\n", frame, frame / json
    printf "peak memory     %6.0f MiB\n", peak / 1024
}'
