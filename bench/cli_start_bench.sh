#!/usr/bin/env bash
# Whole-process time of a short kalmir-cli command (`totals --config nn`, written to
# /dev/null) against /bin/true, the floor of starting any program. The two take turns in
# blocks of runs; each block of kalmir-cli is divided by the block of /bin/true next to it,
# and the median of those ratios is printed, so that a machine shared with other work still
# gives a comparable figure.
#
#   bench/cli_start_bench.sh [BUILD_DIR] [BLOCKS] [RUNS_PER_BLOCK]     (defaults: build, 21, 50)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build}/estimator/cli/kalmir-cli
blocks=${2:-21}
runs=${3:-50}

block() {  # command...: prints the seconds that `runs` runs of it took
  local start=$EPOCHREALTIME
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f\n", b - a }'
}

"$cli" totals --config nn >/dev/null  # into the page cache
results=()
for ((k = 0; k < blocks; k++)); do
  a=$(block "$cli" totals --config nn)
  b=$(block /bin/true)
  results+=("$a $b")
done
printf '%s\n' "${results[@]}" | awk -v runs="$runs" '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { a[NR] = $1 / runs * 1000; b[NR] = $2 / runs * 1000; r[NR] = $1 / $2 }
  END {
    printf "kalmir-cli totals --config nn  %.3f ms a run\n", median(a, NR)
    printf "/bin/true                      %.3f ms a run\n", median(b, NR)
    printf "kalmir-cli / true              %.2f (median of %d blocks of %d runs)\n", median(r, NR), NR, runs
  }'
