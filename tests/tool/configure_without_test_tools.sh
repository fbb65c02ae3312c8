#!/usr/bin/env bash
# The build configures on a machine without the test tools (as scripts/run.sh leaves one):
# GoogleTest and Google Benchmark not found, the unit tests and benchmarks are left out with
# a message saying so, and the programs are still there to build.
# Arguments: build directory, source directory.
set -u
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

window=$(sed -n 's/^VIEWER_WINDOW:BOOL=//p' "$build/CMakeCache.txt")
cmake -S "$src" -B "$work/b" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIEWER_BENCH=ON \
    -DVIEWER_WINDOW="${window:-ON}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "the configure without GoogleTest and Google Benchmark failed"; }
grep -qi "GoogleTest not found.*unit tests" "$work/configure.log" ||
    fail "no message that the unit tests are left out: $(cat "$work/configure.log")"
grep -qi "Google Benchmark not found.*benchmarks" "$work/configure.log" ||
    fail "no message that the benchmarks are left out: $(cat "$work/configure.log")"
targets=$(cmake --build "$work/b" --target help 2>/dev/null)
grep -q "viewer_tests" <<<"$targets" && fail "a unit test target without GoogleTest"
grep -q "viewer_bench" <<<"$targets" && fail "a benchmark target without Google Benchmark"
if [ "${window:-ON}" = ON ]; then
    for t in reflview transview; do grep -q "\.\.\. $t\$" <<<"$targets" || fail "no target $t"; done
fi

[ $failures -eq 0 ] && echo "the build configures without the test tools"
exit $((failures > 0))
