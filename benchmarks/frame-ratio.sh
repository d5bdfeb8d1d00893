#!/bin/sh
# Runs the upload floor and the program's pan and zoom benchmarks side by side, ROUNDS times
# (default 6), and prints the median of every line and its multiple of the median floor.
# Usage: benchmarks/frame-ratio.sh BUILD_DIR [ROUNDS]
set -eu
build=${1:?usage: frame-ratio.sh BUILD_DIR [ROUNDS]}
rounds=${2:-6}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
    "$build/UploadFloorBenchmark" >>"$results"
    "$build/zalvek.bin" --benchmark-pan 2>/dev/null >>"$results"
    "$build/zalvek.bin" --benchmark-zoom 2>/dev/null >>"$results"
    i=$((i + 1))
done
# Lines look like "PAN zoom 4: 5.3 ms/frame; ...", "ZOOM at 4: ..." and "FLOOR: 1.1 ms/frame".
awk -F': ' '
    { split($2, value, " "); label = $1; n[label]++; v[label, n[label]] = value[1] + 0
      if (!(label in seen)) { seen[label] = 1; order[++count] = label } }
    function median(label,    i, j, t, m) {
        m = n[label]
        for (i = 1; i <= m; i++) s[i] = v[label, i]
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
        return m % 2 ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
    }
    END {
        floor = median("FLOOR")
        for (k = 1; k <= count; k++) {
            m = median(order[k])
            printf "%-16s %8.2f ms/frame  %6.1f x floor\n", order[k], m, m / floor
        }
    }' "$results"
