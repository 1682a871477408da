#!/usr/bin/env bash
# Fuzzes every target with afl-fuzz under AddressSanitizer and
# UndefinedBehaviorSanitizer, each for its share of SECONDS (default 60 in
# all), and fails when any target found a crash or a hang.
#
#   fuzz/run.sh [SECONDS] [TARGET...]
#
# Environment:
#   FUZZ_BUILD    build folder (default build-fuzz), configured with afl-g++
#   FUZZ_JOBS     targets fuzzed at the same time (default 1); each still
#                 gets its share, so the run takes about SECONDS / FUZZ_JOBS
#   FUZZ_EACH     seconds for each target, in place of SECONDS / targets
#   FUZZ_TIMEOUT  milliseconds after which an input counts as a hang
#                 (default 2000)
#   FUZZ_CORPUS   the kept corpus, a folder laid out as fuzz/corpus
#                 (<target>/ inputs; default fuzz/corpus itself)
#
# Every target starts from fuzz/corpus/<target>/, the kept corpus and its
# regressions. What a run adds to the coverage of those (afl-cmin over them
# and the new inputs) goes into FUZZ_CORPUS/<target>/ as found-<hash>, so
# the next run starts from it; in the tree's own folder ctest replays it.
#
# Findings stay in FUZZ_BUILD/afl/<target>/default/{crashes,hangs}; the
# inputs are printed with the sanitizer's report. A finding becomes a
# regression input: copy it to fuzz/regressions/<target>/ (ctest replays
# that folder in the normal and the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-60}
shift $(($# > 0 ? 1 : 0))
all=(menu_line menu_reader menu_cache split_path fit_text edit_text keyboard startup terminal_input)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-1}
timeout_ms=${FUZZ_TIMEOUT:-2000}
kept_corpus=${FUZZ_CORPUS:-fuzz/corpus}

for tool in afl-fuzz afl-g++ afl-cmin; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool missing (apt-get install afl++)" >&2; exit 2; }
done

share=${FUZZ_EACH:-$((total / ${#targets[@]}))}
[ "$share" -ge 5 ] || share=5

gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
export AFL_QUIET=1  # afl-g++: no banner or warning for every file
cmake -S . -B "$build" "${gen[@]}" -DCMAKE_CXX_COMPILER=afl-g++ -DZIVIZUZ_FUZZ=ON -DZIVIZUZ_SANITIZE=ON \
  -DZIVIZUZ_TESTS=OFF -DZIVIZUZ_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

dictionary() {
  case $1 in
    menu_line | menu_reader) echo fuzz/dict/menu.dict ;;
    menu_cache) echo fuzz/dict/cache.dict ;;
    split_path) echo fuzz/dict/path.dict ;;
    startup) echo fuzz/dict/startup.dict ;;
  esac
}

# The temporary drives of the fuzzed programs, removed afterwards (a
# program killed at the end of its time cannot remove its own).
# On tmpfs when there is one: the targets make and remove folders for
# every input, many times faster there than on a disk.
scratch_base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/zivizuz-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fuzz_one() {
  local t=$1 out=$build/afl/$1 seeds=$scratch/seeds-$1 dict
  rm -rf "$out" "$seeds"
  mkdir -p "$out" "$seeds" "$scratch/tmp-$t"
  # Known crashes are seeds too, so that a fix that no longer holds shows.
  local from
  for from in fuzz/corpus "$kept_corpus" fuzz/regressions; do
    if compgen -G "$from/$t/*" >/dev/null; then cp "$from/$t"/* "$seeds"/; fi
  done
  dict=$(dictionary "$t")
  AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_AFFINITY=1 \
    TMPDIR="$scratch/tmp-$t" \
    afl-fuzz -i "$seeds" -o "$out" -V "$share" -t "$timeout_ms" ${dict:+-x "$dict"} \
    -- "$build/fuzz/fuzz_$t" >"$out/afl.log" 2>&1 || { echo "$t: afl-fuzz failed:"; tail -20 "$out/afl.log"; return 1; }
}

pids=() names=() failed=0
for t in "${targets[@]}"; do
  echo "fuzzing $t for ${share}s"
  fuzz_one "$t" &
  pids+=($!) names+=("$t")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done

# The seeds afl-fuzz skipped because they crash or hang, as its log names
# them (a hang is not named).
failed_seeds() {
  sed -n "s/.*Test case '\([^']*\)' results in a crash.*/\1/p" "$build/afl/$1/afl.log" 2>/dev/null
}

# The inputs of this run that afl-cmin keeps over the seeds go into the
# kept corpus, named by their content, unless it holds them already.
keep_new_inputs() {
  local t=$1 pool=$scratch/pool-$1 min=$scratch/min-$1 from f sum added=0
  declare -A known=() failing=()
  rm -rf "$pool" "$min"
  mkdir -p "$pool" "$kept_corpus/$t"
  for from in fuzz/corpus "$kept_corpus"; do
    for f in "$from/$t"/*; do
      if [ -f "$f" ]; then known[$(sha1sum <"$f" | cut -c1-16)]=1; fi
    done
  done
  # The queue holds the seeds (",orig:") and the new inputs; afl-cmin
  # stops at a crashing one.
  while IFS= read -r f; do failing[$f]=1; done < <(failed_seeds "$t")
  for f in "$build/afl/$t/default/queue"/id:*; do
    if [[ -f $f && -z ${failing[${f##*/}]:-} ]]; then cp "$f" "$pool/"; fi
  done
  local target log
  target=$(realpath "$build/fuzz/fuzz_$t") log=$(realpath "$build/afl/$t")/cmin.log
  # (afl-cmin of afl++ 4.04c cannot write to an absolute output folder)
  (cd "$scratch" && AFL_ALLOW_TMP=1 TMPDIR="$scratch/tmp-$t" afl-cmin -i "pool-$t" -o "min-$t" -t "$timeout_ms" \
    -m none -- "$target") >"$log" 2>&1 || {
    echo "$t: afl-cmin failed:"
    tail -5 "$log"
    return 1
  }
  for f in "$min"/id:*; do
    [[ -f $f && $f != *,orig:* ]] || continue
    sum=$(sha1sum <"$f" | cut -c1-16)
    [ -z "${known[$sum]:-}" ] || continue
    known[$sum]=1
    cp "$f" "$kept_corpus/$t/found-$sum"
    added=$((added + 1))
  done
  echo "$added" >"$build/afl/$t/kept"
}

for t in "${targets[@]}"; do keep_new_inputs "$t" || failed=1; done

afl_stat() { sed -n "s/^$2 *: //p" "$build/afl/$1/default/fuzzer_stats" 2>/dev/null; }

printf '%-12s %10s %8s %7s %6s %8s %6s\n' target execs exec/s corpus kept crashes hangs
for t in "${targets[@]}"; do
  printf '%-12s %10s %8s %7s %6s %8s %6s\n' "$t" "$(afl_stat "$t" execs_done)" "$(afl_stat "$t" execs_per_sec)" \
    "$(afl_stat "$t" corpus_count)" "$(cat "$build/afl/$t/kept" 2>/dev/null)" \
    "$(afl_stat "$t" saved_crashes)" "$(afl_stat "$t" saved_hangs)"
done

# Runs one input the way the fuzzer did, with a symbolised report; fails
# when the target does.
rerun() {
  # (the shell's own note of an abort goes nowhere)
  { ASAN_OPTIONS=symbolize=1:detect_leaks=0:handle_abort=1 UBSAN_OPTIONS=print_stacktrace=1 TMPDIR="$scratch" \
      timeout 20 "$build/fuzz/fuzz_$1" "$2" >"$scratch/rerun.log" 2>&1; } 2>/dev/null
}

show() {
  echo
  echo "== $1: $2"
  od -A x -t x1z -v "$3" | head -16
  grep -v '^Reading\|^Execution' "$scratch/rerun.log" 2>/dev/null | head -40 || true
}

for t in "${targets[@]}"; do
  # afl-fuzz only skips a seed that crashes: a regression is checked here.
  for f in fuzz/regressions/"$t"/*; do
    [ -f "$f" ] || continue
    rerun "$t" "$f" && continue
    failed=1
    show "$t" "regression $(basename "$f") still fails" "$f"
  done
  # afl-fuzz skips a seed that crashes or hangs: a kept input that a
  # change broke is a finding too.
  while IFS= read -r f; do
    failed=1
    f=${f##*,orig:}
    [ ! -e "fuzz/regressions/$t/$f" ] || continue  # shown above
    rerun "$t" "$scratch/seeds-$t/$f" || true
    show "$t" "seed $f crashes" "$scratch/seeds-$t/$f"
  done < <(failed_seeds "$t")
  if grep -q 'results in a timeout' "$build/afl/$t/afl.log" 2>/dev/null; then
    failed=1
    echo
    echo "== $t: a seed hangs (see $build/afl/$t/afl.log)"
  fi
  for kind in crashes hangs; do
    for f in "$build/afl/$t/default/$kind"/id:*; do
      [ -e "$f" ] || continue
      failed=1
      rm -f "$scratch/rerun.log"
      [ "$kind" = hangs ] || rerun "$t" "$f" || true
      show "$t" "$kind/$(basename "$f")" "$f"
    done
  done
done
exit "$failed"
