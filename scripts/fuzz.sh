#!/usr/bin/env bash
# Runs every fuzz target for the given seconds on its committed seed corpus;
# fails on any crash or sanitizer report and prints how many inputs each
# target ran.
#   fuzz.sh BUILD_DIR SECONDS [WORKERS]
# WORKERS (default: the number of cores) is how many fuzzing processes run at
# once, at most. They are shared among the targets; with more workers wanted
# than that, the rest run in later batches, each for SECONDS.
# FUZZ_WORKERS_<name> (e.g. FUZZ_WORKERS_history_file=3) gives a target its
# own count of workers; 0 leaves it out.
# Each run keeps its logs in BUILD_DIR/fuzz-logs/<date and time>/, one file
# per worker; older runs' logs stay.
set -euo pipefail
build="$(cd "$1" && pwd)"; seconds="$2"
here="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
for target in "$build"/rooms/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build"; exit 1; }
limit="${3:-$(nproc)}"
[ "$limit" -ge 1 ] || limit=1
share=$(( limit / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
# Allocation stacks cut short: recording 30 frames for every allocation costs
# more than the targets themselves; a report still shows where it happened.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=4:detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The readers that take a directory write a file per input: keep it in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

logs="$build/fuzz-logs/$(date +%Y%m%d-%H%M%S)"
while [ -e "$logs" ]; do logs="$logs+"; done
mkdir -p "$logs" "$build/artifacts"

workers_of() {
  local n_name="FUZZ_WORKERS_$1"
  echo "${!n_name:-$share}"
}

# One job per worker of every target, in turn, so a cut-off batch still
# covers every target.
jobs=()
most=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"; name="${name#fuzz_}"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$here/fuzz/corpus/$name" ] && cp -n "$here/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  n=$(workers_of "$name")
  [ "$n" -gt "$most" ] && most=$n
done
for w in $(seq 1 "$most"); do
  for target in "${targets[@]}"; do
    name="$(basename "$target")"; name="${name#fuzz_}"
    [ "$(workers_of "$name")" -ge "$w" ] && jobs+=("$target:$name:$w")
  done
done

declare -A failed=() running=()
finish_one() {
  local done_pid
  wait -n -p done_pid "${!running[@]}" || failed[${running[$done_pid]}]=1
  unset "running[$done_pid]"
}
for job in "${jobs[@]}"; do
  target="${job%%:*}"; rest="${job#*:}"; name="${rest%%:*}"; w="${rest#*:}"
  while [ ${#running[@]} -ge "$limit" ]; do finish_one; done
  ( cd "$build" && exec "$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 -timeout=10 \
      -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/$name-" "$build/corpus/$name" >"$logs/$name.$w.log" 2>&1 ) &
  running[$!]="$name"
done
while [ ${#running[@]} -gt 0 ]; do finish_one; done

status=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"; name="${name#fuzz_}"
  n=$(workers_of "$name")
  [ "$n" -gt 0 ] || continue
  runs=0
  for log in "$logs/$name".*.log; do
    r=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    runs=$((runs + r))
  done
  if [ -n "${failed[$name]:-}" ]; then
    echo "fuzz $name: FAILED after $runs inputs (see $logs/$name.*.log, $build/artifacts)"; status=1
  else
    echo "fuzz $name: $runs inputs in ${seconds}s with $n workers, 0 crashes"
  fi
done
echo "fuzz: at most $limit workers at once; logs in $logs"
exit $status
