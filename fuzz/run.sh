#!/usr/bin/env bash
# Builds the Touchstone reader's fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (clang 14, Debian's libclang-rt-14-dev), and runs it on a copy of
# the starting corpus.
#
# Usage: fuzz/run.sh [seconds] [build-dir]
#   seconds    how long to fuzz (default 600)
#   build-dir  where the binary and the working corpus go (default /tmp/touchstone-fuzz)
# The committed starting corpus in fuzz/corpus/ is only read; new inputs found during the run
# go into build-dir/corpus, crashes into build-dir/artifacts. The exit status is libFuzzer's:
# 0 when nothing was found. The unit tests replay fuzz/corpus/ through the reader.
set -euo pipefail
seconds=${1:-600}
top=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-/tmp/touchstone-fuzz}
mkdir -p "$out/corpus" "$out/artifacts"
cp -n "$top"/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true

clang++-14 -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$top" \
    "$top/fuzz/touchstone_fuzz.cpp" \
    "$top/formats/touchstone.cpp" \
    "$top/quantities/derive_sweep.cpp" "$top/quantities/reflection.cpp" \
    "$top/quantities/transmission.cpp" \
    "$top"/apps/reflview/{program,display_tables,shell_tables,ui_tables}.cpp \
    "$top"/apps/transview/{program,display_tables,shell_tables,ui_tables}.cpp \
    "$top/core/viewer_state.cpp" "$top/platform/files.cpp" \
    -o "$out/touchstone_fuzz"

exec "$out/touchstone_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus"
