#!/usr/bin/env bash
# Runs every fuzz target for the given seconds, in parallel; fails on any crash.
set -euo pipefail
build="$(cd "$1" && pwd)"; seconds="$2"
here="$(cd "$(dirname "$0")/.." && pwd)"
status=0
pids=()
for target in "$build"/rooms/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"; name="${name#fuzz_}"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$here/fuzz/corpus/$name" ] && cp -n "$here/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  ( cd "$build" && "$target" -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 -timeout=10 \
      "$corpus" >"$build/fuzz_$name.log" 2>&1 ) &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; name="${entry#*:}"
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$name.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $name: $runs inputs, no crash"
  else
    echo "fuzz $name: FAILED (see $build/fuzz_$name.log)"; status=1
  fi
done
exit $status
