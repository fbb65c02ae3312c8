#!/usr/bin/env bash
# Installs what the viewers need to build, run and test on Debian 12, if it is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev libbenchmark-dev
          console-setup-linux xvfb xdotool imagemagick x11-apps libfast-float-dev python3-pil
          libpng-dev dpkg-dev file groff-base man-db shared-mime-info libglib2.0-bin desktop-file-utils
          clang-format)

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
