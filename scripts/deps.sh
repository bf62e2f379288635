#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and a session need, when any is missing;
# packages named as arguments too (scripts/bench: fvwm).
set -euo pipefail
packages=(cmake g++ pkg-config make
  libxcb1-dev libxcb-xtest0-dev libxcb-xinput-dev libxcb-xkb-dev libxcb-shm0-dev libxcb-shape0-dev
  libxcb-damage0-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libgtest-dev libbenchmark-dev clang libclang-rt-dev
  dpkg-dev xclip
  xvfb xfonts-base xserver-xephyr xterm x11-apps x11-utils
  xdotool wmctrl gtk-3-examples openbox fluxbox i3-wm fvwm3 "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing Debian packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
