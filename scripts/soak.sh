#!/usr/bin/env bash
# The long random-input soak: both programs built with AddressSanitizer and
# UndefinedBehaviorSanitizer, driven by numbered random scripts over the bundled examples and
# a folder of awkward files until each has made at least PASSES main-loop passes (default
# 500000 each, a million in all). A failing run's number replays it exactly.
# Usage: bash scripts/soak.sh [PASSES]
set -euo pipefail
passes=${1:-500000}
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build="$top/build-soak"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIEWER_SANITIZE=ON -DVIEWER_WINDOW=OFF -DVIEWER_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target viewer-soak >/dev/null
awkward=$(mktemp -d)
trap 'rm -rf "$awkward"' EXIT
"$build/viewer-soak" --write-awkward-folder "$awkward"
status=0
"$build/viewer-soak" --program reflview --folder "$top/examples" --folder "$awkward" \
    --first 1 --runs 4 --events 2000 --passes "$passes" || status=1
"$build/viewer-soak" --program transview --folder "$top/examples" --folder "$awkward" \
    --first 100001 --runs 4 --events 2000 --passes "$passes" || status=1
exit $status
