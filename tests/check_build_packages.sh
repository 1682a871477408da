#!/usr/bin/env bash
# The package check that ./demo.sh, ./test.sh and .ci/run share, run with
# a stand-in dpkg-query, id and apt-get: nothing happens when all is
# installed; a user who is not root gets the apt-get line and a failure;
# root gets the missing packages installed.
#
#   check_build_packages.sh PATH/TO/packages.sh
set -euo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
pkg=${!#}
for m in $FAKE_MISSING; do [ "$m" = "$pkg" ] && { echo -n "deinstall ok config-files"; exit 0; }; done
echo -n "install ok installed"
FAKE
cat >"$fake/id" <<'FAKE'
#!/usr/bin/env bash
echo "$FAKE_UID"
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_LOG"
FAKE
chmod +x "$fake/dpkg-query" "$fake/id" "$fake/apt-get"
export PATH="$fake:$PATH" FAKE_LOG="$fake/log"

fail() { echo "FAILED: $*" >&2; exit 1; }
run() {  # uid missing... ; sets status, out
  FAKE_UID=$1 FAKE_MISSING=$2
  export FAKE_UID FAKE_MISSING
  : >"$FAKE_LOG"
  status=0
  out=$("$script" tmux 2>&1) || status=$?
}

run 1000 ""
[ "$status" = 0 ] && [ -z "$out" ] && [ ! -s "$FAKE_LOG" ] || fail "all installed: status $status, output '$out'"

run 1000 "libgtest-dev tmux"
[ "$status" = 1 ] || fail "not root: status $status"
grep -qx '  sudo apt-get install -y libgtest-dev tmux' <<<"$out" || fail "not root: no apt-get line in '$out'"
[ ! -s "$FAKE_LOG" ] || fail "not root: apt-get ran"

run 0 "libgtest-dev tmux"
[ "$status" = 0 ] || fail "root: status $status, output '$out'"
[ "$(cat "$FAKE_LOG")" = "apt-get update -qq
apt-get install -y -qq libgtest-dev tmux" ] || fail "root: apt-get calls $(cat "$FAKE_LOG")"
echo "package check: all cases passed"
