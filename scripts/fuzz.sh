#!/usr/bin/env bash
# Runs every fuzz target for the given seconds on its committed seed corpus,
# all at once and with the cores shared among them; fails on any crash or
# sanitizer report and prints how many inputs each target ran.
#   fuzz.sh BUILD_DIR SECONDS [WORKERS_PER_TARGET]
# FUZZ_WORKERS_<name> (e.g. FUZZ_WORKERS_history_file=3) gives a slow target more.
set -euo pipefail
build="$(cd "$1" && pwd)"; seconds="$2"
here="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
for target in "$build"/rooms/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $build"; exit 1; }
workers="${3:-$(( $(nproc) / ${#targets[@]} ))}"
[ "$workers" -ge 1 ] || workers=1
# Allocation stacks cut short: recording 30 frames for every allocation costs
# more than the targets themselves; a report still shows where it happened.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=4:detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The readers that take a directory write a file per input: keep it in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

pids=()
for target in "${targets[@]}"; do
  name="$(basename "$target")"; name="${name#fuzz_}"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$build/artifacts"
  [ -d "$here/fuzz/corpus/$name" ] && cp -n "$here/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  n_name="FUZZ_WORKERS_$name"
  rm -f "$build/fuzz_$name".*.log
  for w in $(seq 1 "${!n_name:-$workers}"); do
    ( cd "$build" && exec "$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 -timeout=10 \
        -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$build/fuzz_$name.$w.log" 2>&1 ) &
    pids+=("$!:$name")
  done
done

declare -A failed=()
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; name="${entry#*:}"
  wait "$pid" || failed[$name]=1
done

status=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"; name="${name#fuzz_}"
  n_name="FUZZ_WORKERS_$name"
  [ "${!n_name:-$workers}" -gt 0 ] || continue
  runs=0
  for log in "$build/fuzz_$name".*.log; do
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    runs=$((runs + n))
  done
  if [ -n "${failed[$name]:-}" ]; then
    echo "fuzz $name: FAILED after $runs inputs (see $build/fuzz_$name.*.log, $build/artifacts)"; status=1
  else
    echo "fuzz $name: $runs inputs in ${seconds}s with ${!n_name:-$workers} workers, 0 crashes"
  fi
done
exit $status
