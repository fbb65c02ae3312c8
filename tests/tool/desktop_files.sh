#!/usr/bin/env bash
# What a desktop makes of the installed files: the manual pages render without a warning, the
# desktop entries are valid, and the MIME type is given to Touchstone files by their ending
# (.s1p to .s64p, either letter case) and to .ts files by their content only, while a .ts
# video or program source keeps the type it had without this package.
# Arguments: build directory, source directory.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for prog in reflview transview; do
    sed 's/@PROJECT_VERSION@/0.0.0/' "$src/man/$prog.1.in" >"$work/$prog.1"
    warnings=$(groff -man -ww -z -Tutf8 "$work/$prog.1" 2>&1)
    [ -z "$warnings" ] || fail "$prog.1: $warnings"
    text=$(groff -man -Tutf8 "$work/$prog.1" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g')
    grep -q -- "--export OUT" <<<"$text" || fail "$prog.1 does not render the export form"
    out=$(desktop-file-validate "$src/desktop/$prog.desktop" 2>&1) || fail "$prog.desktop: $out"
    [ -z "$out" ] || fail "$prog.desktop: $out"
    grep -qx "Exec=$prog %f" "$src/desktop/$prog.desktop" || fail "$prog.desktop does not open a file"
    grep -qx "MimeType=application/x-touchstone;" "$src/desktop/$prog.desktop" ||
        fail "$prog.desktop does not name the Touchstone type"
done

# A MIME database of the system's types with and without ours.
for db in plain ours; do
    mkdir -p "$work/$db/mime/packages"
    cp /usr/share/mime/packages/freedesktop.org.xml "$work/$db/mime/packages/"
done
cp "$src/desktop/vna-viewers.xml" "$work/ours/mime/packages/"
for db in plain ours; do
    XDG_DATA_DIRS="$work/$db" update-mime-database "$work/$db/mime" 2>"$work/$db.log" || fail "update-mime-database ($db): $(cat "$work/$db.log")"
done
[ -s "$work/ours.log" ] && fail "update-mime-database warns: $(cat "$work/ours.log")"
type_of() {  # database, file
    XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$work/$1" gio info -a standard::content-type "$2" |
        sed -n 's/^ *standard::content-type: //p'
}

f="$work/files"
mkdir -p "$f"
for name in a.s1p B.S2P c.s4p d.S16p e.s10P g.s64P; do cp "$src/examples/series_rlc.s1p" "$f/$name"; done
printf '! a version 2 file\n[Version] 2.0\n# GHz S MA R 50\n[Number of Ports] 1\n' >"$f/v2.ts"
printf '\xef\xbb\xbf[version] 2.1\n[Number of Ports] 2\n' >"$f/bom.ts"
printf '[VERSION] 2.0\n' >"$f/upper.ts"
printf 'const x: number = 1;\nexport default x;\n' >"$f/code.ts"
python3 -c "
b = bytearray(188 * 8)
for i in range(8): b[188 * i] = 0x47
open('$f/video.ts', 'wb').write(b)"
printf '[Version] 2.0\n' >"$f/notes.txt"
printf 'x\n' >"$f/a.s65p"

for name in a.s1p B.S2P c.s4p d.S16p e.s10P g.s64P v2.ts bom.ts upper.ts; do
    got=$(type_of ours "$f/$name")
    [ "$got" = application/x-touchstone ] || fail "$name is $got, not application/x-touchstone"
done
for name in code.ts video.ts notes.txt a.s65p; do
    got=$(type_of ours "$f/$name")
    want=$(type_of plain "$f/$name")
    [ "$got" = "$want" ] || fail "$name is $got with the Touchstone type, $want without it"
    [ "$got" != application/x-touchstone ] || fail "$name is taken for a Touchstone file"
done

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "manual pages, desktop entries and MIME type checks passed"
