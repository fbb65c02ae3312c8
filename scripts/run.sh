#!/usr/bin/env bash
# Installs what building and running need (scripts/setup.sh --run: none of the test tools),
# builds and starts one of the viewers in the bundled examples folder.
# Usage: scripts/run.sh [reflview|transview]
set -euo pipefail
prog=${1:-reflview}
case "$prog" in reflview|transview) ;; *) echo "usage: $0 [reflview|transview]" >&2; exit 2;; esac
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" --run
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target "$prog"
cd "$top/examples"
exec "$top/build/$prog"
