#!/usr/bin/env bash
# Builds zivizuz (when needed) and starts the restart menu on a scratch copy
# of the demo drive in examples/demo, with the demo boot tools (ZKV, Boot)
# and the VZ editor stand-in on PATH. The program runs from a copy in the
# scratch folder too, so settings saved in the demo go into that copy and
# never into the build. The scratch folder is removed afterwards, so the
# demo files and the build stay as they are.
#
#   ./demo.sh [--loader] [--keep] [--dosbox] [zivizuz options and arguments...]
#     --loader  run under the stand-in resident loader ZIVIZUZ.COM
#     --keep    keep the scratch folder and say where it is
#     --dosbox  restart for real: the boot tools of the build (not the
#               stand-ins) place the configuration and start DOSBox
# ZIVIZUZ_BUILD names another build folder (default: build/). Run through
# sudo, it installs what is missing as root and builds and runs as the user
# who called sudo.
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
packages=()
for arg in "$@"; do [ "$arg" = --dosbox ] && packages=(dosbox); done
"$repo/.ci/packages.sh" "${packages[@]}"
. "$repo/.ci/user.sh"
as_sudo_user "$repo/demo.sh" "$@"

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

own_folder demo.sh "$build"
configure_once demo.sh "$repo" "$build"
echo "demo.sh: building zivizuz in $build"
cmake --build "$build" -j "$(nproc)" --target zivizuz zivizuz_loader

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zivizuz-demo.XXXXXX")
program=$scratch/bin/zivizuz
[ "$loader" = 1 ] && program=$scratch/bin/ZIVIZUZ.COM
if [ "$keep" = 1 ]; then
  trap 'echo "demo.sh: the demo drives are kept in $scratch/A and $scratch/B"
        echo "demo.sh: the program, with any settings saved in the demo, is $program"' EXIT
else
  trap 'rm -rf "$scratch"' EXIT
fi
cp -R "$repo/examples/demo/drive" "$scratch/A"
cp -R "$repo/examples/demo/floppy" "$scratch/B"
# The loader starts the zivizuz beside it.
mkdir "$scratch/bin"
cp -p "$build/src/zivizuz" "$build/src/ZIVIZUZ.COM" "$scratch/bin/"

export ZIVIZUZ_DRIVES="A=$scratch/A;B=$scratch/B:2hd"
export PATH="$repo/examples/demo/bin:$PATH"
# The build's own boot tools ahead of the stand-ins (the editor stays).
[ "$dosbox" = 1 ] && export PATH="$build/libexec/zivizuz:$PATH"
cd "$scratch/A"
status=0
"$program" "$@" || status=$?
echo "zivizuz ended with status $status"
exit "$status"
