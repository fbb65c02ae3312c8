#!/usr/bin/env bash
# A Touchstone file is text: its MIME type is a kind of text/plain, so a desktop keeps
# offering the text editors for it beside the two viewers, while the file itself is still
# known as a Touchstone file. Checked in a scratch MIME database of the system's types and
# ours, with an editor and the viewers' entries in a scratch applications folder.
# Arguments: build directory, source directory.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

data="$work/share"
mkdir -p "$data/mime/packages" "$data/applications"
cp /usr/share/mime/packages/freedesktop.org.xml "$src/desktop/vna-viewers.xml" "$data/mime/packages/"
XDG_DATA_DIRS="$data" update-mime-database "$data/mime" 2>"$work/mime.log" ||
    fail "update-mime-database: $(cat "$work/mime.log")"
cp "$src/desktop/reflview.desktop" "$src/desktop/transview.desktop" "$data/applications/"
printf '[Desktop Entry]\nType=Application\nName=Some Editor\nExec=true %%f\nMimeType=text/plain;\n' \
    >"$data/applications/some-editor.desktop"
for e in "$data"/applications/*.desktop; do
    out=$(desktop-file-validate "$e" 2>&1) && [ -z "$out" ] || fail "$(basename "$e"): $out"
done
update-desktop-database "$data/applications" 2>/dev/null

# The entries are shown only where their programs are found (TryExec): stand-ins on the PATH.
mkdir -p "$work/bin"
for prog in reflview transview; do printf '#!/bin/sh\n' >"$work/bin/$prog"; chmod +x "$work/bin/$prog"; done
in_scratch() { env PATH="$work/bin:$PATH" HOME="$work/home" XDG_DATA_HOME="$work/none" XDG_CONFIG_HOME="$work/none" XDG_DATA_DIRS="$data" "$@"; }

grep -qx 'application/x-touchstone text/plain' "$data/mime/subclasses" ||
    fail "the database does not hold the Touchstone type as a kind of text/plain"
cp "$src/examples/series_rlc.s1p" "$work/a.s2p"
type=$(in_scratch gio info -a standard::content-type "$work/a.s2p" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-touchstone ] || fail "a.s2p is $type, not application/x-touchstone"
# The applications registered for the type, the text editor among them through text/plain.
apps=$(in_scratch gio mime application/x-touchstone 2>&1 | sed -n '/^Registered applications:/,/^[^[:space:]]/p')
for app in reflview.desktop transview.desktop some-editor.desktop; do
    grep -q "^\s*$app$" <<<"$apps" || fail "$app is not offered for a Touchstone file:
$apps"
done

[ $failures -eq 0 ] && echo "Touchstone files are text to the desktop and Touchstone files still"
exit $((failures > 0))
