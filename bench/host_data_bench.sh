#!/usr/bin/env bash
# Whole-process time and peak memory of kalmir-cli reading a generated host data capture,
# against an awk program that does the same per-field accumulation and against `wc -l`
# (which only counts the lines: the floor of reading the file at all).
#
#   bench/host_data_bench.sh [BUILD_DIR] [MEGABYTES]     (defaults: build, 100)
#
# Needs bash 5 and /usr/bin/time (GNU time, for the peak memory). Each program runs five
# times on the capture in the page cache; the best wall-clock time is shown, and kalmir-cli's
# time as a multiple of mawk's and of `wc -l`'s; then kalmir-cli and `wc -l` in turn, nine times,
# with the median of the ratios pair by pair.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
cli=$build/estimator/cli/kalmir-cli
gen=$build/bench/host_data_gen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

best=""
measure() {  # label command...: prints "label  best-seconds  peak-KiB", sets $best
  local label=$1; shift
  local rss=0 start end t m
  best=""
  for _ in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    end=$EPOCHREALTIME
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    read -r m <"$work/time"
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    (( m > rss )) && rss=$m
  done
  printf '%-34s %8s s %10s KiB\n' "$label" "$best" "$rss"
}

ratio() {  # a b: a / b with two decimals, or "-" when b is 0
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'
}

for size in 10 "$megabytes"; do
  "$gen" "$work/capture.txt" "$size"
  bytes=$(stat -c %s "$work/capture.txt")
  cat "$work/capture.txt" >/dev/null  # into the page cache
  echo "capture: $size MB ($bytes bytes, $(wc -l <"$work/capture.txt") lines)"
  measure "kalmir-cli totals --host-data" "$cli" totals --host-data "$work/capture.txt"
  cli_time=$best
  measure "gawk -f host_data_accumulate.awk" gawk -f bench/host_data_accumulate.awk "$work/capture.txt"
  mawk_time=""
  if command -v mawk >/dev/null; then
    measure "mawk -f host_data_accumulate.awk" mawk -f bench/host_data_accumulate.awk "$work/capture.txt"
    mawk_time=$best
  fi
  measure "wc -l" wc -l "$work/capture.txt"
  wc_time=$best
  [[ -n $mawk_time ]] && echo "kalmir-cli / mawk: $(ratio "$cli_time" "$mawk_time")"
  echo "kalmir-cli / wc -l: $(ratio "$cli_time" "$wc_time")"
  # kalmir-cli and wc -l in turn, the ratio pair by pair: steadier on a shared machine.
  ratios=()
  for _ in 1 2 3 4 5 6 7 8 9; do
    start=$EPOCHREALTIME
    "$cli" totals --host-data "$work/capture.txt" >/dev/null 2>&1
    middle=$EPOCHREALTIME
    wc -l "$work/capture.txt" >/dev/null
    end=$EPOCHREALTIME
    ratios+=("$(awk -v a="$start" -v b="$middle" -v c="$end" 'BEGIN { printf "%.4f", (b - a) / (c - b) }')")
  done
  printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "kalmir-cli / wc -l, median of %d paired runs: %.2f\n", NR, v[(NR + 1) / 2] }'
done
