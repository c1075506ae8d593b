#!/usr/bin/env bash
# Whole-process time and peak memory of kalmir-cli sweeping 100,000 values of a field, in
# each output form, written to /dev/null.
#
#   bench/sweep_bench.sh [BUILD_DIR]     (default: build)
#
# Needs /usr/bin/time (GNU time). Each form runs three times; the best time is shown, and
# divided by the values swept.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build}/estimator/cli/kalmir-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sweep=(sweep --config nn --set 48=450 --set 49=400 --set 100=9000 --field 50 --from 1 --to 100000)

for form in table --csv --json; do
  extra=()
  [[ $form != table ]] && extra=("$form")
  best="" rss=0
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$cli" "${sweep[@]}" "${extra[@]}" >/dev/null
    read -r t m <"$work/time"
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    (( m > rss )) && rss=$m
  done
  per=$(awk -v t="$best" 'BEGIN { printf "%.2f", t * 1e6 / 100000 }')
  printf 'kalmir-cli sweep, 100000 values, %-6s %6s s %8s KiB  %s us a value\n' "$form" "$best" "$rss" "$per"
done
