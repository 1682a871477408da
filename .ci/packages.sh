#!/usr/bin/env bash
# Makes sure the Debian packages that ./demo.sh and ./test.sh need are
# installed (one list for both, so a user is asked once), plus any named as
# arguments (.ci/run adds the CI tools):
#
#   .ci/packages.sh [package...]
#
# Missing packages are installed with apt-get when this runs as root (or
# through sudo). Otherwise it prints the one apt-get line to run (with sudo
# where there is sudo) and fails. Without dpkg (not a Debian system) it
# checks nothing: the build then reports what it lacks.
set -euo pipefail
. "$(dirname "$0")/user.sh"

packages=(cmake g++ ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev unicode-data tmux "$@")

command -v dpkg-query >/dev/null 2>&1 || exit 0
missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  {
    echo "Missing packages: ${missing[*]}"
    root_line "Install them" apt-get install -y "${missing[@]}"
    echo "and run this again."
  } >&2
  exit 1
fi
echo "Installing missing packages: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
