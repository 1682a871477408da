#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed, plus any
# named as arguments (./test.sh adds tmux, .ci/run the CI tools):
#
#   .ci/packages.sh [package...]
#
# Missing packages are installed with apt-get when this runs as root (or
# through sudo). Otherwise it prints the one apt-get line to run and fails.
# Without dpkg (not a Debian system) it checks nothing: the build then
# reports what it lacks.
set -euo pipefail

packages=(cmake g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev unicode-data "$@")

command -v dpkg-query >/dev/null 2>&1 || exit 0
missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing build packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  echo "and run this again." >&2
  exit 1
fi
echo "Installing missing build packages: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
