#!/usr/bin/env bash
# The static check: clang-tidy with the tree's .clang-tidy over every
# source file of src/ in the build's compile database, at zero findings.
#
#   check_clang_tidy.sh BUILD_DIR SOURCE_DIR [run-clang-tidy]
#
# .ci/run runs it after the tests (it takes half a minute at 4 jobs).
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) runner=${3:-run-clang-tidy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# clang knows no execution charset but UTF-8; no check depends on it.
sed 's/ -fexec-charset=CP932//g' "$build/compile_commands.json" >"$work/compile_commands.json"
status=0
"$runner" -p "$work" -j "${TIDY_JOBS:-4}" -quiet "^$source/src/" >"$work/out" 2>&1 || status=$?
if ! grep -q "$source/src/" "$work/out"; then
  echo "clang-tidy checked no file of $source/src/ (is $build a configured build?)" >&2
  exit 1
fi
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$work/out" | grep -E ': (warning|error): ' | sort -u || true)
if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
  echo "clang-tidy finds in src/:" >&2
  if [ -n "$findings" ]; then echo "$findings" >&2; else cat "$work/out" >&2; fi
  exit 1
fi
echo "clang-tidy: no findings in src/"
