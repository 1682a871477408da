#!/usr/bin/env bash
# The layout check: every C++ file git tracks laid out as .clang-format
# says, as `clang-format --dry-run -Werror` reports it.
#
#   check_format.sh SOURCE_DIR [clang-format]
#
# .ci/run runs it; `git ls-files '*.cpp' '*.h' | xargs clang-format -i`
# lays the tree out.
set -euo pipefail
cd "$1"
formatter=${2:-clang-format}
files=$(git ls-files '*.cpp' '*.h')
if [ -z "$files" ]; then
  echo "check_format: no C++ file in $1" >&2
  exit 1
fi
# shellcheck disable=SC2086
if ! "$formatter" --dry-run -Werror $files; then
  echo "check_format: run: git ls-files '*.cpp' '*.h' | xargs $formatter -i" >&2
  exit 1
fi
echo "clang-format: every file laid out"
