#!/usr/bin/env bash
# Builds zivizuz (when needed) and starts the restart menu on a scratch copy
# of the demo drive in examples/demo, with the demo boot tools (ZKV, Boot)
# and the VZ editor stand-in on PATH. The copy is removed afterwards, so the
# demo files stay as they are.
#
#   ./demo.sh [--loader] [--keep] [--dosbox] [zivizuz options and arguments...]
#     --loader  run under the stand-in resident loader ZIVIZUZ.COM
#     --keep    keep the scratch drive and say where it is
#     --dosbox  restart for real: the boot tools of the build (not the
#               stand-ins) place the configuration and start DOSBox
# ZIVIZUZ_BUILD names another build folder (default: build/).
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
build=${ZIVIZUZ_BUILD:-$repo/build}
loader=0 keep=0 dosbox=0
while [ $# -gt 0 ]; do
  case $1 in
    --loader) loader=1 ;;
    --keep) keep=1 ;;
    --dosbox) dosbox=1 ;;
    *) break ;;
  esac
  shift
done

packages=()
[ "$dosbox" = 1 ] && packages=(dosbox)
"$repo/.ci/packages.sh" "${packages[@]}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "demo.sh: configuring the build in $build (the first build takes a few minutes)"
  gen=()
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  cmake -S "$repo" -B "$build" "${gen[@]}" >/dev/null
fi
echo "demo.sh: building zivizuz in $build"
cmake --build "$build" -j "$(nproc)" --target zivizuz zivizuz_loader

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zivizuz-demo.XXXXXX")
if [ "$keep" = 1 ]; then
  trap 'echo "demo drives kept in $scratch"' EXIT
else
  trap 'rm -rf "$scratch"' EXIT
fi
cp -R "$repo/examples/demo/drive" "$scratch/A"
cp -R "$repo/examples/demo/floppy" "$scratch/B"

export ZIVIZUZ_DRIVES="A=$scratch/A;B=$scratch/B:2hd"
export PATH="$repo/examples/demo/bin:$PATH"
# The build's own boot tools ahead of the stand-ins (the editor stays).
[ "$dosbox" = 1 ] && export PATH="$build/libexec/zivizuz:$PATH"
cd "$scratch/A"
program=$build/src/zivizuz
[ "$loader" = 1 ] && program=$build/src/ZIVIZUZ.COM
status=0
"$program" "$@" || status=$?
echo "zivizuz ended with status $status"
exit "$status"
