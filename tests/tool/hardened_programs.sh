#!/usr/bin/env bash
# The programs are built hardened as Debian builds its packages: position-independent
# executables, the relocations read-only after start-up and every symbol bound at start
# (relro, now), the stack protector on functions with arrays or addresses taken, and, in an
# optimised build, the checked variants of the C library's string and memory functions
# (_FORTIFY_SOURCE=2). A build without the window programs has none and is skipped.
# Arguments: build directory, source directory.
set -u
build=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ ! -x "$build/reflview" ] || [ ! -x "$build/transview" ]; then
    echo "skipped: this build has no window programs"
    exit 0
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
sanitize=$(sed -n 's/^VIEWER_SANITIZE:BOOL=//p' "$build/CMakeCache.txt")

for prog in reflview transview; do
    f="$build/$prog"
    readelf -hW "$f" | grep -Eq 'Type: +DYN' || fail "$prog is not position-independent: $(readelf -hW "$f" | grep Type:)"
    readelf -dW "$f" | grep -Eq 'FLAGS_1.*PIE' || fail "$prog is not marked a position-independent executable"
    readelf -lW "$f" | grep -q GNU_RELRO || fail "$prog has no read-only relocations (relro)"
    readelf -dW "$f" | grep -Eq 'BIND_NOW|FLAGS.* NOW' || fail "$prog binds its symbols lazily (no -z now)"
    symbols=$(readelf --dyn-syms -W "$f")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$prog has no stack protector"
    if [ "$type" != Debug ] && [ "$sanitize" != ON ]; then
        grep -Eq '__[a-z_]+_chk(@|$| )' <<<"$(grep -v __stack_chk <<<"$symbols")" ||
            fail "$prog calls none of the checked C library functions (no _FORTIFY_SOURCE)"
    fi
done

[ $failures -eq 0 ] && echo "both programs are hardened ($type build)"
exit $((failures > 0))
