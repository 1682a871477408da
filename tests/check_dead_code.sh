#!/usr/bin/env bash
# The dead-code report. Of the functions that the objects define (strong
# text symbols; inline and template code is left to its callers), it fails
# on those that neither a program nor a test keeps after the link drops
# unused sections, naming them, and on those that only tests keep unless
# the allow list names them (one qualified name a line, no parameters;
# "#" starts a comment). Constructor and destructor variants count as one
# function.
#
#   check_dead_code.sh [--allow LIST] PROGRAM... -- [TEST...] -- OBJECT...
set -euo pipefail
usage() { echo "usage: check_dead_code.sh [--allow LIST] PROGRAM... -- [TEST...] -- OBJECT..." >&2; exit 2; }
programs=() tests=() allow=/dev/null
if [ "${1:-}" = "--allow" ]; then
  [ $# -ge 2 ] && [ -r "$2" ] || usage
  allow=$2
  shift 2
fi
while [ $# -gt 0 ] && [ "$1" != "--" ]; do programs+=("$1"); shift; done
[ $# -gt 0 ] && shift || usage
while [ $# -gt 0 ] && [ "$1" != "--" ]; do tests+=("$1"); shift; done
[ $# -gt 0 ] && shift || usage
[ ${#programs[@]} -gt 0 ] && [ $# -gt 0 ] || usage

# Demangled names, one a line, sorted.
names() { nm --defined-only "$@" | awk "$filter" | c++filt | LC_ALL=C sort -u; }
filter='$2 == "T" || $2 == "t" { print $3 }'
defined=$(names "$@")
filter='{ print $3 }'
in_programs=$(names "${programs[@]}")
in_tests=$( [ ${#tests[@]} -gt 0 ] && names "${tests[@]}" || true)

unused=$(LC_ALL=C comm -23 <(echo "$defined") <(echo "$in_programs") | grep -v '^$' || true)
dead=$(LC_ALL=C comm -23 <(echo "$unused") <(echo "$in_tests") | grep -v '^$' || true)
only_tests=$(LC_ALL=C comm -12 <(echo "$unused") <(echo "$in_tests") | grep -v '^$' || true)

# A demangled function's name without its parameters ("(anonymous
# namespace)" is part of the name), then the names the list allows.
bare() { sed 's/(anonymous namespace)/\x01/g; s/\[abi:[^]]*\]//g; s/(.*//; s/\x01/(anonymous namespace)/g'; }
allowed=$(sed 's/#.*//; s/^[[:space:]]*//; s/[[:space:]]*$//' "$allow" | grep -v '^$' | LC_ALL=C sort -u || true)
not_allowed=$(echo "$only_tests" | while IFS= read -r f; do
  [ -n "$f" ] || continue
  name=$(echo "$f" | bare)
  grep -qxF -- "$name" <<<"$allowed" || echo "$f"
done)
stale=$(LC_ALL=C comm -23 <(echo "$allowed") <(echo "$only_tests" | bare | LC_ALL=C sort -u) | grep -v '^$' || true)

if [ -n "$only_tests" ]; then
  echo "Functions that only tests use:"
  echo "$only_tests" | sed 's/^/  /'
fi
if [ -n "$stale" ]; then
  echo "Allowed names that no function used only by tests has (take them off $allow):"
  echo "$stale" | sed 's/^/  /'
fi
status=0
if [ -n "$dead" ]; then
  echo "Functions that nothing uses (delete them):" >&2
  echo "$dead" | sed 's/^/  /' >&2
  status=1
fi
if [ -n "$not_allowed" ]; then
  echo "Functions that only tests use and $allow does not allow (use them in the program, move them into tests/support or delete them):" >&2
  echo "$not_allowed" | sed 's/^/  /' >&2
  status=1
fi
[ $status -eq 0 ] || exit 1
echo "Every function of the objects is used (${#programs[@]} programs, ${#tests[@]} tests)."
