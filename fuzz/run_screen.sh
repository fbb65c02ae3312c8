#!/usr/bin/env bash
# Builds the graph screen's fuzz target (reading a file, then every redraw with fuzzed
# settings) with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (clang 14,
# Debian's libclang-rt-14-dev), and runs it on a copy of the starting corpus.
#
# Usage: fuzz/run_screen.sh [seconds] [build-dir] [extra libFuzzer options...]
#   seconds    how long to fuzz (default 900)
#   build-dir  where the objects, the binary and the working corpus go
#              (default /tmp/screen-fuzz)
# The whole library is compiled as CMake would (every source of its folders but the programs'
# main files), the screen font table included: the font generator is built and run here too.
# Words of the file format for the mutations are in fuzz/screen.dict. Extra options go to
# libFuzzer, e.g. -fork=8 -ignore_crashes=1 to keep going past a finding with 8 workers.
# The committed starting corpus in fuzz/screen_corpus/ is only read; new inputs found during
# the run go into build-dir/corpus, crashes into build-dir/artifacts. The exit status is
# libFuzzer's: 0 when nothing was found. The unit tests replay fuzz/screen_corpus/.
set -euo pipefail
seconds=${1:-900}
top=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-/tmp/screen-fuzz}
shift $(($# < 2 ? $# : 2))
font=${VIEWER_PSF_FONT:-/usr/share/consolefonts/Uni2-VGA16.psf.gz}
mkdir -p "$out/corpus" "$out/artifacts" "$out/obj" "$out/generated"
cp -n "$top"/fuzz/screen_corpus/* "$out/corpus/" 2>/dev/null || true

# The font table, made by the project's own generator.
clang++-14 -std=c++17 -O1 "$top/tools/fontgen/fontgen.cpp" -o "$out/fontgen"
gzip -dc "$font" > "$out/generated/font.psf"
"$out/fontgen" "$out/generated/font.psf" "$out/generated/font_data.cpp"

flags=(-std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$top")
sources=()
for dir in platform core formats quantities display ui shell apps/reflview apps/transview; do
    for f in "$top/$dir"/*.cpp; do
        [ -e "$f" ] || continue
        case "$f" in */apps/*/main.cpp) continue ;; esac
        sources+=("$f")
    done
done
sources+=("$out/generated/font_data.cpp" "$top/fuzz/screen_fuzz.cpp")

# Each source into its own object, all at once; libFuzzer's main comes in at the link.
objects=()
pids=()
for f in "${sources[@]}"; do
    rel=${f#"$out"/}
    rel=${rel#"$top"/}
    obj="$out/obj/${rel//\//_}.o"
    objects+=("$obj")
    clang++-14 "${flags[@]}" -c "$f" -o "$obj" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
clang++-14 "${flags[@]}" "${objects[@]}" $(pkg-config --libs libpng) -o "$out/screen_fuzz"

exec "$out/screen_fuzz" -max_total_time="$seconds" -max_len=20000 -timeout=10 \
    -artifact_prefix="$out/artifacts/" -print_final_stats=1 -dict="$top/fuzz/screen.dict" "$@" \
    "$out/corpus"
