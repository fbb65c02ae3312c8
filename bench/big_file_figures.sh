#!/usr/bin/env bash
# Time and peak memory of loading the large 16-port files, for one or more builds in one run:
# the export of each program (/usr/bin/time -v: elapsed time and maximum resident set), the
# window under an Xvfb of its own (the program started on the file, ended with SIGTERM after
# WINDOW_SECONDS: maximum resident set), and BM_BigFileLoad of each build's viewer_bench where
# it has one. The files (tests/support/sweep_files.h, 8192 and 32767 points) are written by
# the last build's sweepgen into a temporary folder, removed afterwards.
#
# Usage: bash bench/big_file_figures.sh BUILD_DIR... [> figures.md]
#   each BUILD_DIR a Release build holding transview, reflview (and viewer_bench); the last
#   one also sweepgen with the "manyport" sweep.
# Markdown goes to stdout, progress to stderr.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: big_file_figures.sh BUILD_DIR..." >&2; exit 2; }
builds=()
for b in "$@"; do builds+=("$(cd "$b" && pwd)"); done
last=${builds[${#builds[@]} - 1]}
secs=${WINDOW_SECONDS:-4}
log() { echo "big_file_figures.sh: $*" >&2; }

work=$(mktemp -d /tmp/big_file_figures.XXXXXX)
xpid=""
cleanup() {
    if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

files=()
for n in 8192 32767; do
    "$last/sweepgen" manyport "$n" "$work/coupler$n.s16p"
    files+=("$work/coupler$n.s16p")
done
log "files written in $work"

start_xvfb() {
    command -v Xvfb >/dev/null || return 1
    for n in $(seq 140 199); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xpid=$!
        for _ in $(seq 100); do
            kill -0 "$xpid" 2>/dev/null || break
            if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                disp=$n
                return 0
            fi
            sleep 0.05
        done
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
        xpid=""
    done
    return 1
}

field() { sed -n "s/^[[:space:]]*$1: //p" "$2"; }

echo "| build | program | file | MB | export s | export peak MB | window peak MB |"
echo "|---|---|---|---|---|---|---|"
have_x=0
start_xvfb && have_x=1 || log "no Xvfb: the window is not measured"
for b in "${builds[@]}"; do
    for f in "${files[@]}"; do
        mb=$(awk -v s="$(stat -c %s "$f")" 'BEGIN { printf "%.0f", s / 1048576 }')
        for prog in transview reflview; do
            log "$b $prog $(basename "$f")"
            t="$work/time.txt"
            env -u DISPLAY /usr/bin/time -v -o "$t" "$b/$prog" --export "$work/out.csv" "$f" \
                >/dev/null 2>&1 || log "export failed"
            el=$(field "Elapsed (wall clock) time (h:mm:ss or m:ss)" "$t" | awk -F: '{ print $NF }')
            kb=$(field "Maximum resident set size (kbytes)" "$t")
            wkb=""
            if [ "$have_x" = 1 ]; then
                DISPLAY=":$disp" /usr/bin/time -v -o "$t" "$b/$prog" "$f" >/dev/null 2>&1 &
                tpid=$!
                sleep "$secs"
                pkill -TERM -P "$tpid" 2>/dev/null || true
                wait "$tpid" 2>/dev/null || true
                wkb=$(field "Maximum resident set size (kbytes)" "$t")
                wkb=$(awk -v k="$wkb" 'BEGIN { printf "%.0f", k / 1024 }')
            fi
            printf '| %s | %s | %s | %s | %s | %.0f | %s |\n' "$b" "$prog" "$(basename "$f")" \
                "$mb" "$el" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$wkb"
        done
    done
done

echo
echo "BM_BigFileLoad (ms_per_MB in milliseconds per MB of the file, real time):"
echo
for b in "${builds[@]}"; do
    if [ -x "$b/viewer_bench" ] && "$b/viewer_bench" --benchmark_list_tests 2>/dev/null |
        grep -q BM_BigFileLoad; then
        log "$b viewer_bench"
        echo '```'
        echo "$b"
        "$b/viewer_bench" --benchmark_filter=BM_BigFileLoad --benchmark_repetitions=3 \
            --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median|Benchmark"
        echo '```'
    else
        echo "$b: no BM_BigFileLoad"
    fi
done
