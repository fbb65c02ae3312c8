#!/usr/bin/env bash
# scripts/setup.sh installs for what it is asked: `--run` only what building and running the
# viewers needs (a compiler, CMake, SDL2, libpng, the font, the number parser), none of the
# test tools; `--test`, and a plain call as the README's, that and the test tools as well.
# apt-get and dpkg-query are stand-ins on the PATH: every package counts as missing and the
# install call is recorded.
# Arguments: build directory, source directory.
set -u
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin"
printf '#!/usr/bin/env bash\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/usr/bin/env bash\necho "apt-get $*" >>"$CALLS"\n' >"$work/bin/apt-get"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

# installed ARG...: the packages the setup asks apt-get to install, one a line.
installed() {
    rm -f "$work/calls"
    env PATH="$work/bin:$PATH" CALLS="$work/calls" bash "$src/scripts/setup.sh" "$@" >"$work/out" 2>&1 ||
        fail "setup.sh $*: exited non-zero: $(cat "$work/out")"
    sed -n 's/.* install -y -qq //p' "$work/calls" | tr ' ' '\n' | sort
}

build_needs="build-essential cmake pkg-config libsdl2-dev libpng-dev console-setup-linux libfast-float-dev"
test_tools="libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-apps clang-format python3-pil
            desktop-file-utils shared-mime-info libglib2.0-bin dpkg-dev file groff-base man-db"

run=$(installed --run)
for p in $build_needs; do grep -qx "$p" <<<"$run" || fail "--run does not install $p"; done
for p in $test_tools; do grep -qx "$p" <<<"$run" && fail "--run installs the test tool $p"; done
for args in --test ""; do
    all=$(installed $args)
    for p in $build_needs $test_tools; do
        grep -qx "$p" <<<"$all" || fail "setup.sh ${args:-(no option)} does not install $p"
    done
done
env PATH="$work/bin:$PATH" CALLS="$work/calls" bash "$src/scripts/setup.sh" --bogus >"$work/out" 2>&1 &&
    fail "setup.sh --bogus was accepted"

[ $failures -eq 0 ] && echo "setup installs the build needs for --run and the test tools for --test"
exit $((failures > 0))
