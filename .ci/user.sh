# Sourced by .ci/packages.sh, ./test.sh, ./demo.sh, tools/screenshots.sh and
# .ci/run: who builds, the line to give a user for what only root may do,
# and the first configuring of a build folder.

# Says what to do ("Install them") and prints the command that does it as
# root: with sudo where there is sudo, else for a root shell.
#
#   root_line "Install them" apt-get install -y ...
root_line() {
  local what=$1
  shift
  if [ "$(id -u)" -eq 0 ]; then
    echo "$what with:"
    echo "  $*"
  elif command -v sudo >/dev/null 2>&1; then
    echo "$what with:"
    echo "  sudo $*"
  else
    echo "$what as root (in a root shell, for example after su -) with:"
    echo "  $*"
  fi
}

# Run through sudo, starts the script again as the user who called sudo,
# with that user's groups and home, so nothing under the tree becomes
# root's:
#
#   as_sudo_user /path/to/script "$@"
#
# Returns (and the script goes on) when not root through sudo.
as_sudo_user() {
  [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] || return 0
  local gid=${SUDO_GID:-$SUDO_UID} entry name groups=--clear-groups
  entry=$(getent passwd "$SUDO_UID" || true)
  if [ -n "$entry" ]; then
    name=${entry%%:*}
    groups=--init-groups
    HOME=$(cut -d: -f6 <<<"$entry")
    export HOME USER="$name" LOGNAME="$name"
  fi
  echo "$(basename "$1"): building and running as user ${name:-$SUDO_UID}, who called sudo" >&2
  if command -v setpriv >/dev/null 2>&1; then
    exec setpriv --reuid="$SUDO_UID" --regid="$gid" "$groups" -- "$BASH" "$@"
  fi
  exec sudo -E -u "#$SUDO_UID" -g "#$gid" -- "$BASH" "$@"
}

# Stops the script when anything in a folder it writes (a build folder)
# belongs to another user, naming it and the command that makes it yours:
#
#   own_folder script-name folder
own_folder() {
  local what=$1 dir=$2 foreign="" owner="" me f
  [ -e "$dir" ] || return 0
  # A file that goes while the folder is read (a test's scratch file) is
  # nobody's: find names it, but it has no owner any more.
  while IFS= read -r -d '' f; do
    owner=$(stat -c %U -- "$f" 2>/dev/null) || continue
    foreign=$f
    break
  done < <(find "$dir" ! -user "$(id -u)" -print0 2>/dev/null || true)
  [ -n "$foreign" ] || return 0
  me=$(id -un 2>/dev/null || id -u)
  {
    echo "$what: $foreign belongs to $owner, not to you ($me), so the build cannot write it."
    root_line "Make $dir yours again" chown -R "$me": "$dir"
    echo "and run this again."
  } >&2
  exit 1
}

# Configures a build folder that has not been configured yet (with Ninja
# where there is ninja), saying so first; one configured before is left
# as it is, with its generator.
#
#   configure_once script-name source-folder build-folder
configure_once() {
  local what=$1 source=$2 dir=$3 gen=()
  [ -f "$dir/CMakeCache.txt" ] && return 0
  echo "$what: configuring the build in $dir (the first build takes a few minutes)"
  command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
  cmake -S "$source" -B "$dir" "${gen[@]}" >/dev/null
}
