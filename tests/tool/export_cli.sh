#!/usr/bin/env bash
# Both programs' command lines as whole processes with no display set: the export writes its
# files, usage errors and --help end before any window is asked for, and an output stopped by
# a file-size limit (ulimit -f, which holds for root too) fails with status 1 and leaves
# neither a partial file nor a temporary one, and an older file of that name as it was.
# Arguments: build directory, source directory.
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
work="$tmp/work"
mkdir "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for prog in reflview transview; do
    if [ ! -x "$build/$prog" ]; then
        echo "SKIP: $build/$prog is not built (a build without the window programs)"
        exit 0
    fi
done
cp "$src/examples/"* "$work/"
cd "$work" || exit 1
# No display: none of this may need one.
unset DISPLAY WAYLAND_DISPLAY

# run PROG ARGS...: status in $rc, standard output in $out, standard error in $err.
run() {
    "$build/$1" "${@:2}" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
}

# only NAMES...: the folder holds the examples and exactly these other files.
only() {
    local want have
    want=$(printf '%s\n' amplifier.s2p bandpass_filter.s2p capacitor_esr.s1p inductor_srf.s1p \
        series_rlc.s1p "$@" | sort | tr '\n' ' ')
    have=$(ls -A | sort | tr '\n' ' ')
    [ "$have" = "$want" ] || fail "$what: the folder holds '$have', not '$want'"
}

what="the picture and the data of mode 2"
run reflview --export a.png --export a.csv --mode 2 capacitor_esr.s1p
[ "$rc" -eq 0 ] || fail "$what: status $rc ($err)"
[ -z "$err$out" ] || fail "$what: printed '$out' '$err'"
[ "$(head -c 8 a.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$what: a.png is no PNG"
[ "$(head -1 a.csv)" = "freq_Hz,C_series_pF,Q" ] || fail "$what: the CSV header is '$(head -1 a.csv)'"
[ "$(wc -l <a.csv)" -eq 802 ] || fail "$what: the CSV has $(wc -l <a.csv) lines, not 802"
only a.png a.csv
rm -f a.png a.csv

what="transview's BMP"
run transview --export T.BMP --mode 2 --aperture 2 bandpass_filter.s2p
[ "$rc" -eq 0 ] || fail "$what: status $rc ($err)"
[ "$(stat -c %s T.BMP 2>/dev/null)" = 787510 ] || fail "$what: T.BMP is not the 787510 bytes of Save As"
rm -f T.BMP

for prog in reflview transview; do
    what="$prog --help"
    run "$prog" --help
    [ "$rc" -eq 0 ] || fail "$what: status $rc"
    [ "$(head -1 <<<"$out")" = "Usage: $prog [FILE [FILE]... | FOLDER]" ] || fail "$what: first line '$(head -1 <<<"$out")'"
    [ -z "$err" ] || fail "$what: standard error '$err'"
    what="$prog --version"
    run "$prog" --version
    [ "$rc" -eq 0 ] && grep -qx "$prog [0-9]*\.[0-9]*\.[0-9]*" <<<"$out" || fail "$what: status $rc, '$out'"
done

# Usage errors: status 2, one line naming what was wrong, nothing written, no window asked for
# (with no display, asking would fail with status 1).
while IFS='|' read -r prog args named; do
    what="$prog $args"
    # shellcheck disable=SC2086
    run "$prog" $args
    [ "$rc" -eq 2 ] || fail "$what: status $rc, not 2 ($err)"
    [ "$(wc -l <<<"$err")" -eq 1 ] && grep -qF -- "$named" <<<"$err" || fail "$what: standard error '$err' does not name $named"
    only
done <<'EOF'
reflview|--frobnicate series_rlc.s1p|'--frobnicate'
reflview|no_such_file.s1p|'no_such_file.s1p'
reflview|--export a.png no_such_file.s1p|'no_such_file.s1p'
reflview|--export a.png --mode 10 --scale1 0:100 series_rlc.s1p|'0:100'
transview|--export a.png --smith amplifier.s2p|'--smith'
transview|--export a.png --aperture 20 amplifier.s2p|'20'
EOF

what="a refused measurement file"
printf '# HZ S DB R 50\n1 -1 0\n' >few.s1p
run reflview --export a.png few.s1p
[ "$rc" -eq 1 ] || fail "$what: status $rc, not 1"
grep -qF "'few.s1p' is refused: 1 point; at least 2 are needed" <<<"$err" || fail "$what: '$err'"
only few.s1p
rm -f few.s1p

# A file-size limit of 100 blocks (102400 bytes): the PNG fits, the BMP does not.
what="an output stopped by the file-size limit"
printf 'old picture' >big.bmp
(ulimit -f 100 && exec "$build/reflview" --export small.png --export big.bmp --export small.csv series_rlc.s1p) \
    >"$tmp/out" 2>"$tmp/err"
rc=$?
err=$(cat "$tmp/err")
[ "$rc" -eq 1 ] || fail "$what: status $rc, not 1"
grep -qF "cannot write 'big.bmp': File too large" <<<"$err" || fail "$what: '$err'"
[ "$(cat big.bmp)" = "old picture" ] || fail "$what: the older big.bmp was not kept"
[ -s small.png ] && [ -s small.csv ] || fail "$what: the outputs that fit were not written"
only big.bmp small.png small.csv
rm -f big.bmp small.png small.csv

what="an output into a folder that is not there"
run reflview --export no/such/a.png series_rlc.s1p
[ "$rc" -eq 1 ] && grep -qF "cannot write 'no/such/a.png'" <<<"$err" || fail "$what: status $rc, '$err'"
only

# Without a display the window cannot open: said so, status 1, but only once the command line
# was read.
what="a FILE with no display"
(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$build/reflview" series_rlc.s1p) >"$tmp/out" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 1 ] && grep -qi "display" "$tmp/err" || fail "$what: status $rc, '$(cat "$tmp/err")'"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
