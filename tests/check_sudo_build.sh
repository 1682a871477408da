#!/usr/bin/env bash
# ./test.sh and ./demo.sh run through sudo: the package check runs as root,
# the build, the tests and the demo as the user who called sudo (SUDO_UID,
# SUDO_GID), so every file they make belongs to that user; a build folder
# with a file of another user stops them with the command that mends it;
# a file that vanishes while the folder is read does not.
# cmake, ctest and the program are stand-ins that record who ran them.
# Needs root; skipped (77) otherwise.
#
#   check_sudo_build.sh SOURCE-DIR
set -euo pipefail
source=$1
[ "$(id -u)" -eq 0 ] || { echo "not root: skipped"; exit 77; }
user=65534 group=65534  # nobody: no file of the tree is theirs to begin with
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
tree=$work/tree fake=$work/fake log=$work/log
mkdir -p "$tree/examples/demo" "$fake" "$tree/tmp"
cp -R "$source/test.sh" "$source/demo.sh" "$source/.ci" "$tree/"
cp -R "$source/examples/demo/drive" "$source/examples/demo/floppy" "$source/examples/demo/bin" "$tree/examples/demo/"
chown -R "$user:$group" "$tree"
: >"$log"
chmod 666 "$log"

cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/bash
echo -n "install ok installed"
FAKE
# cmake configures (-B dir) and builds (--build dir) by writing files
# there, the program among them; ctest writes its log.
cat >"$fake/cmake" <<'FAKE'
#!/bin/bash
echo "cmake $(id -u):$(id -g)" >>"$FAKE_LOG"
while [ $# -gt 0 ]; do
  case $1 in
    -B) mkdir -p "$2" && touch "$2/CMakeCache.txt" ;;
    --build)
      mkdir -p "$2/src"
      for p in zivizuz ZIVIZUZ.COM; do
        printf '#!/bin/bash\necho "program $(id -u):$(id -g)" >>"$FAKE_LOG"\ntouch "$PWD/SAVED"\n' >"$2/src/$p"
        chmod +x "$2/src/$p"
      done ;;
  esac
  shift
done
FAKE
cat >"$fake/ctest" <<'FAKE'
#!/bin/bash
echo "ctest $(id -u):$(id -g)" >>"$FAKE_LOG"
mkdir -p "$2/Testing" && touch "$2/Testing/LastTest.log"
FAKE
# The owner check's find names a file that is gone before its owner is
# looked at (another test's scratch file in the build folder).
cat >"$fake/find" <<'FAKE'
#!/bin/bash
case " $* " in *" -user "*) printf '%s/gone-meanwhile\0' "$1" ;; esac
exec /usr/bin/find "$@"
FAKE
chmod 755 "$fake"/*

fail() { echo "FAILED: $*" >&2; exit 1; }
as_sudo() { SUDO_UID=$user SUDO_GID=$group FAKE_LOG=$log TMPDIR=$tree/tmp PATH="$fake:$PATH" "$@"; }

as_sudo bash "$tree/test.sh" >"$work/out" 2>&1 || fail "test.sh: $(cat "$work/out")"
as_sudo bash "$tree/demo.sh" --keep >>"$work/out" 2>&1 || fail "demo.sh: $(cat "$work/out")"
as_sudo bash "$tree/test.sh" --sanitize >>"$work/out" 2>&1 || fail "test.sh --sanitize: $(cat "$work/out")"
expected="cmake $user:$group
cmake $user:$group
ctest $user:$group
cmake $user:$group
program $user:$group
cmake $user:$group
cmake $user:$group
ctest $user:$group"
[ "$(cat "$log")" = "$expected" ] || fail "who ran what: $(cat "$log")"
ls "$tree"/tmp/zivizuz-demo.*/A/SAVED >/dev/null || fail "the demo did not run in its scratch drive"
foreign=$(find "$tree" ! -user "$user" -o ! -group "$group")
[ -z "$foreign" ] || fail "files of someone else: $foreign"

# A build folder with a file of root's in it (an earlier build as root).
touch "$tree/build/src/root.o"
status=0
as_sudo bash "$tree/test.sh" >"$work/out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "root's file in build: status $status, $(cat "$work/out")"
grep -qF "$tree/build/src/root.o belongs to root, not to you (nobody)" "$work/out" || fail "message: $(cat "$work/out")"
grep -qxF "  chown -R nobody: $tree/build" "$work/out" || grep -qxF "  sudo chown -R nobody: $tree/build" "$work/out" ||
  fail "no mending command: $(cat "$work/out")"
[ "$(wc -l <"$log")" = 8 ] || fail "built although build/ is not the user's: $(cat "$log")"
echo "sudo build: all cases passed"
