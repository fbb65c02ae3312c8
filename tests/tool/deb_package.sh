#!/usr/bin/env bash
# `cpack -G DEB` builds the Debian package: named and versioned after the project (its first
# Debian revision, -1), declaring
# its runtime packages (SDL2, libpng), holding the licence and the changelog where Debian keeps
# them and the icon among the desktop's icons, under /usr exactly the files that
# `cmake --install` puts under a prefix, with the same contents (the programs stripped), and
# installing them with dpkg.
# A build without the window programs has no package and is skipped.
# Arguments: build directory, source directory.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ ! -x "$build/reflview" ] || [ ! -x "$build/transview" ]; then
    echo "skipped: this build has no window programs to package"
    exit 0
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb="$work/out/vna-viewers_${version}-1_${arch}.deb"
if [ ! -f "$deb" ]; then
    fail "no $deb; made: $(ls "$work/out")"
    exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vna-viewers ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version), not $version-1"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
grep -Eq '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "Depends lacks SDL2: $depends"
grep -Eq '(^|, )libpng16-16( |,|$)' <<<"$depends" || fail "Depends lacks libpng: $depends"
grep -Eq '(^|, )libc6( |,|$)' <<<"$depends" || fail "Depends lacks the C library: $depends"

want="./usr/bin/reflview
./usr/bin/transview
./usr/share/applications/reflview.desktop
./usr/share/applications/transview.desktop
./usr/share/doc/vna-viewers/changelog.Debian.gz
./usr/share/doc/vna-viewers/copyright
./usr/share/icons/hicolor/256x256/apps/vna-viewers.png
./usr/share/icons/hicolor/48x48/apps/vna-viewers.png
./usr/share/icons/hicolor/scalable/apps/vna-viewers.svg
./usr/share/lintian/overrides/vna-viewers
./usr/share/man/man1/reflview.1.gz
./usr/share/man/man1/transview.1.gz
./usr/share/mime/packages/vna-viewers.xml"
listing=$(dpkg-deb -c "$deb")
got=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
[ "$got" = "$want" ] || fail "package files:
$got
expected:
$want"
grep -Eq '^-rwxr-xr-x root/root .* \./usr/bin/reflview$' <<<"$listing" ||
    fail "usr/bin/reflview is not an executable owned by root"

# dpkg installs it into an empty root (with a package database of its own, so the runtime
# packages count as missing and are forced), giving the same files as an install under a
# prefix.
root="$work/root"
mkdir -p "$root" "$work/admin/updates" "$work/admin/info"
touch "$work/admin/status"
dpkg --root="$root" --admindir="$work/admin" --force-depends --force-script-chrootless \
    -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
installed=$(cd "$root" && find . -type f | sort)
[ "$installed" = "$want" ] || fail "dpkg -i installed:
$installed"
cmake --install "$build" --prefix "$work/prefix" >/dev/null 2>&1 || fail "cmake --install failed"
for f in $(sed -n 's|^\./usr/||p' <<<"$want" | grep -v '^bin/'); do
    cmp -s "$work/prefix/$f" "$root/usr/$f" || fail "$f differs between the package and the install"
done
for prog in reflview transview; do
    file "$root/usr/bin/$prog" | grep -q "ELF.*executable.*stripped" ||
        fail "usr/bin/$prog: $(file -b "$root/usr/bin/$prog")"
    file "$root/usr/bin/$prog" | grep -q "not stripped" && fail "usr/bin/$prog is not stripped"
done

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Debian package checks passed: $(basename "$deb"), Depends: $depends"
