#!/usr/bin/env bash
# The dead-code report. Of the functions that the objects define (strong
# text symbols; inline and template code is left to its callers), it fails
# on those that neither a program nor a test keeps after the link drops
# unused sections, naming them, and lists those that only tests keep.
# Constructor and destructor variants count as one function.
#
#   check_dead_code.sh PROGRAM... -- [TEST...] -- OBJECT...
set -euo pipefail
usage() { echo "usage: check_dead_code.sh PROGRAM... -- [TEST...] -- OBJECT..." >&2; exit 2; }
programs=() tests=()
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
if [ -n "$only_tests" ]; then
  echo "Functions that only tests use:"
  echo "$only_tests" | sed 's/^/  /'
fi
if [ -n "$dead" ]; then
  echo "Functions that nothing uses (delete them):" >&2
  echo "$dead" | sed 's/^/  /' >&2
  exit 1
fi
echo "Every function of the objects is used (${#programs[@]} programs, ${#tests[@]} tests)."
