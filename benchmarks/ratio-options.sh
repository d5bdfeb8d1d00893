# Read by the ratio scripts with ".": takes "-n ROUNDS" off the script's arguments and leaves
# the build folders; sets rounds (default 5), the core counts, window sizes and first core from
# CORES, SIZES and FIRST_CORE; defines median_awk, the awk function median(cell, build, label)
# over the arrays n[cell, build, label] and v[cell, build, label, i].
usage="usage: $(basename "$0") [-n ROUNDS] BUILD_DIR [BUILD_DIR ...]"
rounds=5
if [ "${1:-}" = "-n" ]; then
    rounds=${2:?$usage}
    shift 2
fi
[ "$#" -gt 0 ] || { echo "$usage" >&2; exit 2; }
cores_list=${CORES:-1 2 15}
sizes=${SIZES:-1280x850 2560x1440}
first=${FIRST_CORE:-0}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
median_awk='
    function median(cell, build, label,    i, j, t, m) {
        m = n[cell, build, label]
        if (m == 0) return -1
        for (i = 1; i <= m; i++) s[i] = v[cell, build, label, i]
        for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
        return m % 2 ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2
    }'
