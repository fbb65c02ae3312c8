#!/usr/bin/env bash
# Builds the fuzz target of the Touchstone reader and the load with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang 14, Debian's libclang-rt-14-dev), and runs it on a copy of
# the starting corpus with the reader's dictionary of keywords (fuzz/touchstone.dict).
#
# Usage: fuzz/run.sh [seconds] [build-dir]
#   seconds    how long to fuzz (default 600)
#   build-dir  where the binary and the working corpus go (default /tmp/touchstone-fuzz)
# The committed starting corpus in fuzz/corpus/ is only read; new inputs found during the run
# go into build-dir/corpus, crashes into build-dir/artifacts. The exit status is libFuzzer's:
# 0 when nothing was found. The unit tests replay fuzz/corpus/ through the target.
set -euo pipefail
seconds=${1:-600}
top=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-/tmp/touchstone-fuzz}
mkdir -p "$out/corpus" "$out/artifacts"
cp -n "$top"/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true

font=${VIEWER_PSF_FONT:-/usr/share/consolefonts/Uni2-VGA16.psf.gz}
mkdir -p "$out/obj" "$out/generated"

# The load runs on a viewer, so the whole library is compiled as CMake would (every source of
# its folders but the programs' main files), the screen font table made by the project's own
# generator included.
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
sources+=("$out/generated/font_data.cpp" "$top/fuzz/touchstone_fuzz.cpp")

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
clang++-14 "${flags[@]}" "${objects[@]}" $(pkg-config --libs libpng) -o "$out/touchstone_fuzz"

exec "$out/touchstone_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -dict="$top/fuzz/touchstone.dict" \
    -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus"
