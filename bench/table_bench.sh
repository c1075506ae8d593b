#!/usr/bin/env bash
# Whole-process time of `kalmir-cli table` on a thousand files: user data files, JSON
# estimates and host data captures of every node type, a third of each, written to
# /dev/null; and of `kalmir-cli fit` through every value of a field of a million values.
#
#   bench/table_bench.sh [BUILD_DIR]     (default: build)
#
# Needs /usr/bin/time (GNU time). Each runs three times; the best time is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build}/estimator/cli/kalmir-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configs=(en nn subarea icn mdh)
captures=(tests/fixtures/host_data/end_node.txt tests/fixtures/host_data/three_tokens.txt
  tests/fixtures/host_data/four_tokens.txt)
for i in $(seq 0 9); do
  c=${configs[i % 5]}
  "$cli" save --config "$c" --set 48=$((100 + i * 37)) --set 50=$((1000 + i * 11)) -o "$work/seed$i.dat"
  "$cli" save --json --user-data "$work/seed$i.dat" -o "$work/seed$i.json"
done
for n in $(seq 0 999); do
  case $((n % 3)) in
    0) cp "$work/seed$((n % 10)).dat" "$work/file$n.dat" ;;
    1) cp "$work/seed$((n % 10)).json" "$work/file$n.json" ;;
    2) cp "${captures[n % 3]}" "$work/file$n.txt" ;;
  esac
done
files=("$work"/file*)

best() {
  local label=$1 best="" t
  shift
  for _ in 1 2 3; do
    /usr/bin/time -f "%e" -o "$work/time" "$@" >/dev/null 2>&1 || [[ $? -le 1 ]]
    t=$(tail -n 1 "$work/time")
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  printf '%-58s %6s s\n' "$label" "$best"
}
best "kalmir-cli table, ${#files[@]} files" "$cli" table "${files[@]}"
best "kalmir-cli table --json, ${#files[@]} files" "$cli" --json table "${files[@]}"
best "kalmir-cli fit, 1000000 values (Defined PUs, all fit)" \
  "$cli" fit --config nn --field 48 --max-common 100
best "kalmir-cli fit, 1000000 values (Defined PUs, 0 to 1734 fit)" \
  "$cli" fit --config nn --set 50=4000 --field 48 --max-private 8
