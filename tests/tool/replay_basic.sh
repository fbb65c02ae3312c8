#!/usr/bin/env bash
# The viewer-replay command as a user runs it: help text, a run ended with Escape, a script
# that runs out while the program still runs, and malformed scripts and arguments.
# Arguments: build directory, source directory.
set -u
build=$1
tool="$build/viewer-replay"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$tool" ] || { echo "FAIL: $tool was not built"; exit 1; }

# --help names the placeholder of undecodable cells.
help=$("$tool" --help); rc=$?
[ $rc -eq 0 ] || fail "--help exited $rc"
grep -q "·" <<<"$help" || fail "--help does not name the placeholder character"

mkdir -p "$work/dir"
printf 'wait 100\nsnap a\nkey Escape\nwait 50\n' >"$work/escape.txt"
for prog in reflview transview; do
    out="$work/out-$prog/O"  # a folder that does not exist yet
    "$tool" --program "$prog" --dir "$work/dir" --script "$work/escape.txt" --out "$out"
    rc=$?
    [ $rc -eq 0 ] || fail "$prog: Escape script exited $rc, not 0"
    size=$(stat -c %s "$out/a.bmp" 2>/dev/null || echo missing)
    [ "$size" = 787510 ] || fail "$prog: a.bmp is $size bytes, not 787510"
    # Colour table entries 0 to 16 after the 54 header bytes, stored blue, green, red, 0.
    table=$(od -An -v -tu1 -j54 -N68 "$out/a.bmp" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    want="0 0 0 0 0 144 144 0 0 168 0 0 168 168 0 0 0 0 0 0 0 0 0 0 0 84 168 0 76 76 0 0 84 84 84 0 112 112 112 0 84 252 84 0 0 0 0 0 84 84 252 0 252 84 252 0 84 252 252 0 184 228 252 0 160 160 160 0"
    [ "$table" = "$want" ] || fail "$prog: colour table is '$table'"
    lines=$(wc -l <"$out/a.txt" 2>/dev/null || echo 0)
    [ "$lines" -eq 48 ] || fail "$prog: a.txt has $lines lines, not 48"
    grep -qx 'fileName noname' "$out/a.state" 2>/dev/null || fail "$prog: a.state lacks 'fileName noname'"
    grep -q '^pointCount ' "$out/a.state" 2>/dev/null || fail "$prog: a.state lacks pointCount"
done

# The script runs out while the program is still running.
printf 'wait 100\nsnap a\n' >"$work/runs-out.txt"
"$tool" --program reflview --dir "$work/dir" --script "$work/runs-out.txt" --out "$work/o3" 2>/dev/null
rc=$?
[ $rc -eq 3 ] || fail "script running out exited $rc, not 3"

# A malformed line: status 2 and a message naming the line, before anything runs.
printf 'wait 10\n\nmouse 1\n' >"$work/bad.txt"
msg=$("$tool" --program transview --dir "$work/dir" --script "$work/bad.txt" --out "$work/o2" 2>&1)
rc=$?
[ $rc -eq 2 ] || fail "bad line exited $rc, not 2"
grep -q "line 3" <<<"$msg" || fail "bad line message does not name line 3: $msg"

# Usage errors.
"$tool" --program otherview --dir "$work/dir" --script "$work/escape.txt" --out "$work/o4" 2>/dev/null
rc=$?; [ $rc -eq 2 ] || fail "unknown program exited $rc, not 2"
"$tool" --program reflview --dir "$work/dir" --script "$work/escape.txt" 2>/dev/null
rc=$?; [ $rc -eq 2 ] || fail "missing --out exited $rc, not 2"
"$tool" --program reflview --dir "$work/dir" --script "$work/no-such.txt" --out "$work/o5" 2>/dev/null
rc=$?; [ $rc -eq 2 ] || fail "missing script file exited $rc, not 2"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "replay tool checks passed"
