#!/usr/bin/env bash
# Installs what the viewers need on Debian 12, if it is missing.
#   setup.sh --run    what building and running them needs: the compiler, CMake, SDL2, libpng,
#                     the console font the screen font is made from, the number parser,
#                     the FFT of the time view
#   setup.sh --test   that and the tools of the tests (GoogleTest, Google Benchmark, the
#                     virtual display and what drives and photographs it, clang-format, the
#                     desktop and packaging tools the installed files are checked with)
#   setup.sh          the same as --test
set -euo pipefail
run_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev console-setup-linux
              libfast-float-dev libkissfft-dev)
test_packages=(libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-apps python3-pil
               dpkg-dev file groff-base man-db shared-mime-info libglib2.0-bin desktop-file-utils
               lintian clang-format)
case "${1:---test}" in
    --run) packages=("${run_packages[@]}") ;;
    --test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [--run|--test]" >&2; exit 2 ;;
esac

# On a fresh machine another package manager (the boot-time update, an unattended upgrade)
# often holds the lock for a while: apt-get then ends at once with exit code 100 and "Could not
# get lock". Such a run is tried again every VIEWER_APT_RETRY seconds (10) for up to
# VIEWER_APT_WAIT seconds (300) before giving up; any other failure ends the setup at once.
apt_retrying() {
    local wait=${VIEWER_APT_WAIT:-300} every=${VIEWER_APT_RETRY:-10}
    local start=$SECONDS log rc
    log=$(mktemp)
    while :; do
        rc=0
        "$@" >"$log" 2>&1 || rc=$?
        cat "$log"
        if [ $rc -eq 100 ] && grep -q "Could not get lock" "$log"; then
            if [ $((SECONDS - start)) -lt "$wait" ]; then
                echo "another package manager holds the lock; trying again in $every s" \
                     "(waiting up to $wait s in all)"
                sleep "$every"
                continue
            fi
            echo "the package manager's lock was still held after $wait s: giving up"
        fi
        rm -f "$log"
        return $rc
    done
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    apt_retrying $SUDO apt-get update -qq
    apt_retrying $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
