#!/usr/bin/env bash
# Both programs read the settings file the environment names, as a user has it: labels = on
# gives the export's picture of --labels, --no-settings the picture of no settings, and a line
# the programs do not know is named on standard error. Run with no settings of the user: the
# test's folder stands for the configuration folder.
# Arguments: build directory, source directory.
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for prog in reflview transview; do
    if [ ! -x "$build/$prog" ]; then
        echo "SKIP: $build/$prog is not built (a build without the window programs)"
        exit 0
    fi
done
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$tmp/config/vna-viewers" "$tmp/home/.config/vna-viewers"
printf '# mine\nlabels = on\nshade = dark\n' >"$tmp/config/vna-viewers/settings"
printf 'labels = on\n' >"$tmp/home/.config/vna-viewers/settings"

for prog in reflview transview; do
    file="$src/examples/bandpass_filter.s2p"
    XDG_CONFIG_HOME="$tmp/config" "$build/$prog" --export "$tmp/set.bmp" "$file" 2>"$tmp/err" ||
        fail "$prog: the export with the settings failed"
    grep -qx "$tmp/config/vna-viewers/settings:3: unknown setting 'shade' (the settings are autoscale, labels, velocity, window)" \
        "$tmp/err" || fail "$prog: the unknown setting is not named: $(cat "$tmp/err")"
    XDG_CONFIG_HOME="$tmp/config" "$build/$prog" --export "$tmp/none.bmp" --no-settings "$file" \
        2>"$tmp/err2" || fail "$prog: the export with --no-settings failed"
    [ -s "$tmp/err2" ] && fail "$prog: --no-settings still read the file: $(cat "$tmp/err2")"
    XDG_CONFIG_HOME="$tmp/empty" "$build/$prog" --export "$tmp/labels.bmp" --labels "$file" ||
        fail "$prog: the export with --labels failed"
    XDG_CONFIG_HOME="$tmp/empty" "$build/$prog" --export "$tmp/plain.bmp" "$file" ||
        fail "$prog: the plain export failed"
    # Without XDG_CONFIG_HOME the file under HOME/.config is read.
    env -u XDG_CONFIG_HOME HOME="$tmp/home" "$build/$prog" --export "$tmp/home.bmp" "$file" ||
        fail "$prog: the export with the settings in HOME failed"
    cmp -s "$tmp/set.bmp" "$tmp/labels.bmp" || fail "$prog: labels = on is not --labels"
    cmp -s "$tmp/home.bmp" "$tmp/labels.bmp" || fail "$prog: the settings in HOME are not read"
    cmp -s "$tmp/none.bmp" "$tmp/plain.bmp" || fail "$prog: --no-settings is not the plain picture"
    cmp -s "$tmp/plain.bmp" "$tmp/labels.bmp" && fail "$prog: --labels changed nothing"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "settings file: all checks passed"
