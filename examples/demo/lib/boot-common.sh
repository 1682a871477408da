# Shared by the demo boot tools (ZKV, Boot): finding the host folders of
# DOS drives the way zivizuz maps them (ZIVIZUZ_DRIVES), placing a boot
# configuration, and an optional log of what each tool was called with.

# ZKV_DEMO_LOG=<file>: one line per call, the tool's name and each
# argument in brackets.
log_arguments() {
  [ -n "${ZKV_DEMO_LOG:-}" ] || return 0
  {
    printf '%s' "$1"
    shift
    for a in "$@"; do printf ' [%s]' "$a"; done
    printf '\n'
  } >>"$ZKV_DEMO_LOG"
}

# The host folder of a drive letter; nothing when it is not mapped. Unset
# ZIVIZUZ_DRIVES: A: is the working directory.
drive_root() {
  local want=${1^^} entry letter dir
  if [ -z "${ZIVIZUZ_DRIVES:-}" ]; then
    [ "$want" = A ] && pwd
    return 0
  fi
  local -a entries
  IFS=';' read -ra entries <<<"$ZIVIZUZ_DRIVES"
  for entry in "${entries[@]}"; do
    letter=${entry%%=*}
    dir=${entry#*=}
    dir=${dir%%:*}
    [[ $dir = /* ]] || dir=$PWD/$dir
    if [ "${letter^^}" = "$want" ]; then
      printf '%s\n' "${dir%/}"
      return 0
    fi
  done
}

# The drive letter whose folder holds a host path; nothing when none does.
drive_of_host_path() {
  local path=$1 l root
  for l in {A..Z}; do
    root=$(drive_root "$l")
    if [ -n "$root" ] && [[ $path = "$root"/* || $path = "$root" ]]; then
      printf '%s\n' "$l"
      return 0
    fi
  done
}

# A file in a folder, its name in any letter case as DOS would find it.
find_file() {
  local dir=$1 name=$2
  if [ -e "$dir/$name" ]; then
    printf '%s\n' "$dir/$name"
  else
    find "$dir" -maxdepth 1 -type f -iname "$name" 2>/dev/null | head -n 1
  fi
}

# A DOS path or name never leaves its drive: no "..", no host "/".
stays_on_drive() {
  case $1 in
    */* | *..*) return 1 ;;
  esac
  return 0
}

# place_configuration <tool> <folder of the files> <extension> <drive root>
# Copies CONFIG.<ext> and AUTOEXEC.<ext> over CONFIG.SYS and AUTOEXEC.BAT
# at the drive's root, as a boot tool does before it restarts the machine.
place_configuration() {
  local tool=$1 from=$2 ext=$3 root=$4 kind src
  for kind in CONFIG:SYS AUTOEXEC:BAT; do
    src=$(find_file "$from" "${kind%%:*}.$ext")
    if [ -z "$src" ]; then
      echo "$tool: ${kind%%:*}.$ext not found in $from" >&2
      return 1
    fi
    cp "$src" "$root/${kind%%:*}.${kind##*:}"
    printf '  %-14s -> %s\n' "${kind%%:*}.$ext" "${kind%%:*}.${kind##*:}"
  done
}

report_restart() {
  echo "$1: the machine would restart now (this demo stops here)."
}
