#!/usr/bin/env bash
# Installs what the viewers need to build, run and test on Debian 12, if it is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev libbenchmark-dev
          console-setup-linux xvfb xdotool imagemagick x11-apps libfast-float-dev python3-pil
          clang-format)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
