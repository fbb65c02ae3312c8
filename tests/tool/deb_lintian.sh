#!/usr/bin/env bash
# The Debian package passes lintian --pedantic with no error and no warning, and carries what
# Debian asks of a package: the machine-readable copyright with the project's licence (the
# text of LICENSE), a changelog whose latest entry is the package's version, and the icon that
# both desktop entries name, at the sizes the desktop's icon theme keeps.
# A build without the window programs has no package and is skipped.
# Arguments: build directory, source directory.
set -u
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ ! -x "$build/reflview" ] || [ ! -x "$build/transview" ]; then
    echo "skipped: this build has no window programs to package"
    exit 0
fi
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/setup.sh --test installs it)"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/vna-viewers_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { fail "no package made"; exit 1; }

# Every tag, informational ones too, is shown; errors and warnings fail.
lintian --pedantic --display-info --display-experimental --show-overrides "$deb" >"$work/lintian.txt" 2>&1
grep -v "running with root privileges" "$work/lintian.txt"
grep -Eq '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"

root="$work/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/vna-viewers"
copyright="$doc/copyright"
if [ -f "$copyright" ]; then
    head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format: $(head -1 "$copyright")"
    grep -qx 'Copyright: 2026-2027 the vna-viewers developers' "$copyright" ||
        fail "the copyright file does not name the project's copyright"
    # The licence's text in the copyright file (the continuation lines of its own paragraph,
    # the one that starts with its name; a lone "." an empty line) is the text of LICENSE
    # after its title and copyright lines.
    awk 'prev == "" && /^License: Expat$/{on = 1} {prev = $0} on && !/^License/{if (!/^ /) exit; print}' "$copyright" |
        sed 's/^ //; s/^\.$//' >"$work/licence.deb"
    sed '1,/^Copyright/d' "$src/LICENSE" | sed '/./,$!d' >"$work/licence.src"
    [ -s "$work/licence.src" ] && cmp -s "$work/licence.deb" "$work/licence.src" ||
        fail "the copyright file's Expat licence differs from LICENSE:
$(diff "$work/licence.src" "$work/licence.deb")"
else
    fail "no usr/share/doc/vna-viewers/copyright"
fi
if [ -f "$doc/changelog.Debian.gz" ]; then
    gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog"
    top=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
    [ "$top" = "$(dpkg-deb -f "$deb" Version)" ] ||
        fail "the changelog's latest version is $top, the package's $(dpkg-deb -f "$deb" Version)"
else
    fail "no usr/share/doc/vna-viewers/changelog.Debian.gz"
fi

icons="$root/usr/share/icons/hicolor"
for prog in reflview transview; do
    name=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$prog.desktop")
    [ -n "$name" ] || { fail "$prog.desktop names no icon"; continue; }
    [ -f "$icons/scalable/apps/$name.svg" ] || fail "$prog.desktop: no scalable icon $name.svg"
    for size in 48 256; do
        f="$icons/${size}x$size/apps/$name.png"
        file -b "$f" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
            fail "$prog.desktop: $f is not a $size x $size PNG ($(file -b "$f" 2>&1))"
    done
done

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "lintian and the package's documents and icon checks passed: $(basename "$deb")"
