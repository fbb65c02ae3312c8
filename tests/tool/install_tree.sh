#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts exactly the two programs, their manual pages
# (found by `man` under the prefix), their desktop entries, their icon, the Touchstone MIME
# type, the licence and the changelog in the standard places; a build without the window programs installs nothing and is skipped.
# Arguments: build directory, source directory.
set -u
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ ! -x "$build/reflview" ] || [ ! -x "$build/transview" ]; then
    echo "skipped: this build has no window programs to install"
    exit 0
fi

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

want="bin/reflview
bin/transview
share/applications/reflview.desktop
share/applications/transview.desktop
share/doc/vna-viewers/changelog.Debian.gz
share/doc/vna-viewers/copyright
share/icons/hicolor/256x256/apps/vna-viewers.png
share/icons/hicolor/48x48/apps/vna-viewers.png
share/icons/hicolor/scalable/apps/vna-viewers.svg
share/lintian/overrides/vna-viewers
share/man/man1/reflview.1.gz
share/man/man1/transview.1.gz
share/mime/packages/vna-viewers.xml"
got=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$got" = "$want" ] || fail "installed files:
$got
expected:
$want"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "the build has no project version"
for prog in reflview transview; do
    [ -x "$prefix/bin/$prog" ] || fail "bin/$prog is not executable"
    cmp -s "$build/$prog" "$prefix/bin/$prog" || fail "bin/$prog is not the program built"
    cmp -s "$src/desktop/$prog.desktop" "$prefix/share/applications/$prog.desktop" ||
        fail "$prog.desktop differs from its source"
    # `man PROG` as a user whose manual path includes the prefix finds and renders the page.
    page=$(man -M "$prefix/share/man" -w "$prog" 2>&1)
    [ "$page" = "$prefix/share/man/man1/$prog.1.gz" ] || fail "man -w $prog: $page"
    text=$(MANWIDTH=100 man -M "$prefix/share/man" "$prog" 2>&1 | col -b)
    grep -q -- "--export OUT" <<<"$text" || fail "man $prog does not show the export form"
    grep -q "$prog $version" <<<"$text" || fail "man $prog does not carry version $version"
done
cmp -s "$src/desktop/vna-viewers.xml" "$prefix/share/mime/packages/vna-viewers.xml" ||
    fail "the MIME type differs from its source"

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install checks passed: $(wc -l <<<"$got") files under the prefix"
