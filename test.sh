#!/usr/bin/env bash
# Builds and runs every test. --sanitize builds with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ instead of build/. Run
# through sudo, it installs what is missing as root and builds and tests as
# the user who called sudo.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
cd "$repo"
.ci/packages.sh
. .ci/user.sh
as_sudo_user "$repo/test.sh" "$@"
dir=build
opts=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  opts=(-DZIVIZUZ_SANITIZE=ON -DZIVIZUZ_BENCH=OFF)
fi
own_folder test.sh "$repo/$dir"
# A folder configured before keeps its generator.
gen=()
[ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
cmake -S . -B "$dir" "${gen[@]}" "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
