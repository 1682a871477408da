#!/usr/bin/env bash
# The package check that ./demo.sh, ./test.sh and .ci/run share, run with
# a stand-in dpkg-query, id and apt-get on a PATH of its own, with and
# without sudo on it: nothing happens when all is installed; a user who is
# not root gets one apt-get line for the whole list (with sudo only where
# there is sudo) and a failure; root gets the missing packages installed.
#
#   check_build_packages.sh PATH/TO/packages.sh
set -euo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir "$fake/bin" "$fake/sudo"

cat >"$fake/bin/dpkg-query" <<'FAKE'
#!/bin/bash
pkg=${!#}
for m in $FAKE_MISSING; do [ "$m" = "$pkg" ] && { echo -n "deinstall ok config-files"; exit 0; }; done
echo -n "install ok installed"
FAKE
cat >"$fake/bin/id" <<'FAKE'
#!/bin/bash
echo "$FAKE_UID"
FAKE
cat >"$fake/bin/apt-get" <<'FAKE'
#!/bin/bash
echo "apt-get $*" >>"$FAKE_LOG"
FAKE
printf '#!/bin/bash\nexit 1\n' >"$fake/sudo/sudo"
chmod +x "$fake/bin/"* "$fake/sudo/sudo"
# The only outside program the check runs besides the stand-ins.
ln -s "$(command -v dirname)" "$fake/bin/dirname"
export FAKE_LOG="$fake/log"

fail() { echo "FAILED: $*" >&2; exit 1; }
run() {  # uid missing [path...]; sets status, out
  FAKE_UID=$1 FAKE_MISSING=$2
  export FAKE_UID FAKE_MISSING
  : >"$FAKE_LOG"
  status=0
  out=$(PATH=$3 "$BASH" "$script" "${@:4}" 2>&1) || status=$?
}
without_sudo=$fake/bin
with_sudo=$fake/bin:$fake/sudo

run 1000 "" "$with_sudo"
[ "$status" = 0 ] && [ -z "$out" ] && [ ! -s "$FAKE_LOG" ] || fail "all installed: status $status, output '$out'"

# The one list holds what the demo and the tests need, tmux and ninja-build too.
all="cmake g++ ninja-build pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev unicode-data tmux"
run 1000 "$all afl++" "$with_sudo" afl++
[ "$status" = 1 ] || fail "all missing: status $status"
grep -qx "  sudo apt-get install -y $all afl++" <<<"$out" || fail "all missing: no apt-get line in '$out'"

run 1000 "libgtest-dev tmux" "$with_sudo"
[ "$status" = 1 ] || fail "not root, sudo there: status $status"
[ "$out" = "Missing packages: libgtest-dev tmux
Install them with:
  sudo apt-get install -y libgtest-dev tmux
and run this again." ] || fail "not root, sudo there: '$out'"
[ ! -s "$FAKE_LOG" ] || fail "not root: apt-get ran"

run 1000 "ninja-build" "$without_sudo"
[ "$status" = 1 ] || fail "not root, no sudo: status $status"
[ "$out" = "Missing packages: ninja-build
Install them as root (in a root shell, for example after su -) with:
  apt-get install -y ninja-build
and run this again." ] || fail "not root, no sudo: '$out'"
[ ! -s "$FAKE_LOG" ] || fail "not root: apt-get ran"

for path in "$with_sudo" "$without_sudo"; do
  run 0 "libgtest-dev tmux" "$path"
  [ "$status" = 0 ] || fail "root: status $status, output '$out'"
  [ "$(cat "$FAKE_LOG")" = "apt-get update -qq
apt-get install -y -qq libgtest-dev tmux" ] || fail "root: apt-get calls $(cat "$FAKE_LOG")"
done
echo "package check: all cases passed"
