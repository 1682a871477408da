#!/usr/bin/env bash
# Makes the README's pictures of the program: the real zivizuz on the demo
# drive, in a real xterm on a virtual X display (Xvfb), driven by keys sent
# to the window, each picture the xterm window alone as a small palette PNG.
#
#   tools/screenshots.sh [folder]     (default: doc/screenshots)
#
# Run it after a change to what the screen shows, look at the pictures and
# commit them. It needs no display of its own; the Debian packages it uses
# are installed the way ./demo.sh installs the build's. ZIVIZUZ_BUILD names
# another build folder (default: build/).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$repo/doc/screenshots}" && cd "${1:-$repo/doc/screenshots}" && pwd)
build=${ZIVIZUZ_BUILD:-$repo/build}

# Under xvfb-run (which makes the display and its access cookie) the script
# runs again to take the pictures.
if [ -z "${ZIVIZUZ_SHOTS_INNER:-}" ]; then
  # The picture tools beside the build's own packages.
  "$repo/.ci/packages.sh" xvfb xauth xterm fonts-dejavu-core fonts-ipafont-gothic \
    xdotool imagemagick vim
  . "$repo/.ci/user.sh"
  configure_once screenshots.sh "$repo" "$build"
  echo "screenshots.sh: building zivizuz in $build"
  cmake --build "$build" -j 4 --target zivizuz
  ZIVIZUZ_SHOTS_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$out"
  echo "screenshots.sh: pictures written to $out"
  exit 0
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zivizuz-shots.XXXXXX")
xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# The demo drives with one fixed time stamp, so the filer's dates are the
# same in every run.
cp -R "$repo/examples/demo/drive" "$scratch/A"
cp -R "$repo/examples/demo/floppy" "$scratch/B"
export TZ=UTC
find "$scratch/A" "$scratch/B" -exec touch -d '2026-12-20 09:30:00' {} +

export ZIVIZUZ_DRIVES="A=$scratch/A;B=$scratch/B:2hd"
export PATH="$repo/examples/demo/bin:$PATH"
export LC_ALL=C.UTF-8
# The editor stand-in's vim, the same in every run: no user vimrc, the
# file's name left out of the last line (it names the scratch folder).
export VIMINIT='set nocompatible fileencodings=ucs-bom,utf-8,cp932 number ruler shortmess+=F'
unset EDITOR ZIVIZUZ_AMBIWIDTH ZIVIZUZ_MOUSE ZKVEXT
# xterm as set here only, whatever the user's X resources say.
export XENVIRONMENT=/dev/null XUSERFILESEARCHPATH=/dev/null

light=(-bg '#ffffff' -fg '#000000')
dark=(-bg '#000000' -fg '#d0d0d0')

# Starts zivizuz (profile $1) in an 80x25 xterm of theme $2 and finds its
# window. xterm draws the frame glyphs itself, so the lines join, and shows
# blinking text (the menu file's name) as bold, so no picture catches it
# blinked off.
start() {
  local profile=$1 theme=$2 title="zivizuz-shot-$RANDOM"
  local -n colours=$theme
  (cd "$scratch/A" && ZIVIZUZ_MACHINE=$profile exec xterm -u8 -tn xterm-256color \
    -geometry 80x25 -b 8 -fa 'DejaVu Sans Mono' -fd IPAGothic -fs 12 \
    -xrm 'XTerm*forceBoxChars: true' -xrm 'XTerm*showBlinkAsBold: true' \
    "${colours[@]}" -T "$title" \
    -e "$build/src/zivizuz") &
  xterm_pid=$!
  window=$(timeout 20 xdotool search --sync --name "^$title\$" | head -n 1 || true)
  if [ -z "$window" ]; then
    echo "screenshots.sh: the xterm window did not appear" >&2
    return 1
  fi
  xdotool windowfocus --sync "$window"
  settle
}

# Waits until the window has held still for three looks in a row, so that
# no picture catches a screen half drawn.
settle() {
  local last='' now i still=0
  sleep 0.3
  for ((i = 0; i < 60; i++)); do
    now=$(import -window "$window" rgb:- | md5sum)
    if [ "$now" = "$last" ]; then
      ((++still < 2)) || return 0
    else
      still=0
    fi
    last=$now
    sleep 0.2
  done
  echo "screenshots.sh: the screen did not settle" >&2
  return 1
}

# Sends keys (xdotool names) one by one, letting the screen settle after each.
keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    settle
  done
}

# Saves the window as $1.png with a palette of its few colours (the same
# bytes from the same screen, so a run changes only pictures that changed),
# and ends the program's xterm.
shoot() {
  import -window "$window" "$scratch/shot.png"
  convert "$scratch/shot.png" -strip -dither None -colors 32 "PNG8:$out/$1.png"
  kill "$xterm_pid"
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=
  echo "  $out/$1.png $(identify -format '%wx%h' "$out/$1.png")"
}

start pc98 light
keys Down Down
shoot menu-pc98-light

start ibm dark
keys Down Down Down
shoot menu-ibm-dark

start pc98 dark
keys End
shoot help

start pc98 dark
keys F5 Return
shoot settings

start pc98 dark
keys F2 F2 s
shoot filer-sort

# SHIFT+N edits the section of entry N: its CONFIG text in the menu file.
start pc98 dark
keys shift+n Return
shoot section-editor
