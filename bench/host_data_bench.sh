#!/usr/bin/env bash
# Whole-process time and peak memory of kalmir-cli reading a generated host data capture,
# against an awk program that does the same per-field accumulation.
#
#   bench/host_data_bench.sh [BUILD_DIR] [MEGABYTES]     (defaults: build, 100)
#
# Needs /usr/bin/time (GNU time). Each program runs three times; the best time is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
cli=$build/estimator/cli/kalmir-cli
gen=$build/bench/host_data_gen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {  # label command...: prints "label  best-seconds  peak-KiB"
  local label=$1; shift
  local best="" rss=0
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    read -r t m <"$work/time"
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    (( m > rss )) && rss=$m
  done
  printf '%-34s %8s s %10s KiB\n' "$label" "$best" "$rss"
}

for size in 10 "$megabytes"; do
  "$gen" "$work/capture.txt" "$size"
  bytes=$(stat -c %s "$work/capture.txt")
  echo "capture: $size MB ($bytes bytes, $(wc -l <"$work/capture.txt") lines)"
  measure "kalmir-cli totals --host-data" "$cli" totals --host-data "$work/capture.txt"
  measure "gawk -f host_data_accumulate.awk" gawk -f bench/host_data_accumulate.awk "$work/capture.txt"
  if command -v mawk >/dev/null; then
    measure "mawk -f host_data_accumulate.awk" mawk -f bench/host_data_accumulate.awk "$work/capture.txt"
  fi
done
