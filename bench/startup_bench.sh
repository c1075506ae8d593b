#!/usr/bin/env bash
# Start-up of the desktop program against a bare Qt Widgets window built with the same Qt
# (bench/bare_window), on a display of its own (Xvfb) under openbox, as a user sees it: the
# time to each window that the window manager makes active (bench/window_start), and the
# resident memory once the main window has settled. Each run of kalmir is paired with a run of
# the bare window, and the ratios are taken pair by pair (the medians are printed), so that a
# machine shared with other work still gives comparable figures.
#
#   bench/startup_bench.sh [BUILD_DIR] [PAIRS]     (defaults: build, 15)
#
# Measured: start to the first window (Product Information), start to the main window (with
# the node type chosen in the configuration dialog), `kalmir FILE` to the main window (a user
# data file), resident memory at the main window. The time a window waits for its answer is
# not counted. The bare window is also measured with one line of text (--text): the font
# machinery that any window with text starts is a large part of every window's start. Needs xvfb-run, openbox and xprop (Debian: xvfb, xauth, openbox, x11-utils).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${KALMIR_STARTUP_DISPLAY:-} ]]; then
  exec env KALMIR_STARTUP_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
build=${1:-build}
pairs=${2:-15}
bare=$build/bench/bare_window
kalmir=$build/estimator/gui/kalmir
tool=$build/bench/window_start
work=$(mktemp -d)
openbox --sm-disable 2>"$work/openbox.log" &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

# A settings folder of the benchmark's own, the same for every run (as a user's is).
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build/estimator/cli/kalmir-cli" save --config nn --set 48=450 -o "$work/estimate.dat"

run() {  # output-file expected-titles tool-arguments...: one run, its lines appended to the file
  local out=$1 expected=$2; shift 2
  "$tool" --settle 1000 "$@" >"$work/run" 2>>"$work/errors" || { cat "$work/errors" >&2; exit 1; }
  # Each window must be the one the answers are meant for (a message box in between, such as
  # the help library's, would make the figures those of another start).
  local titles
  titles=$(awk '$1 == "window" { $1 = $2 = $3 = ""; sub(/^ +/, ""); printf "%s|", $0 }' "$work/run")
  if [[ $titles != "$expected" ]]; then
    echo "startup_bench.sh: windows \"$titles\", expected \"$expected\"" >&2
    exit 1
  fi
  cat "$work/run" >>"$out"
}
for _ in $(seq "$pairs"); do
  run "$work/bare" "Bare window|" -- "$bare"
  run "$work/start" "Product Information|ZELKO Configuration|KALMIR for ZELKO|" \
    --keys Return --keys 'space Return' -- "$kalmir"
  run "$work/bare" "Bare window|" -- "$bare"
  run "$work/file" "Product Information|KALMIR for ZELKO - estimate.dat|" --keys Return -- "$kalmir" "$work/estimate.dat"
  run "$work/text" "Bare window|" -- "$bare" --text
done

# Pair k of `a` against pair k of `b`, median of the ratios; and the median of each.
awk -v pairs="$pairs" '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  FILENAME ~ /bare$/ && $1 == "total" { bare[++nb] = $2 }
  FILENAME ~ /bare$/ && $1 == "rss_kib" { bareRss[++nbr] = $2 }
  FILENAME ~ /start$/ && $1 == "window" && $2 == 1 { first[++nf] = $3 }
  FILENAME ~ /start$/ && $1 == "total" { main[++nm] = $2 }
  FILENAME ~ /start$/ && $1 == "rss_kib" { rss[++nr] = $2 }
  FILENAME ~ /file$/ && $1 == "total" { file[++nfi] = $2 }
  FILENAME ~ /text$/ && $1 == "total" { text[++nt] = $2 }
  FILENAME ~ /text$/ && $1 == "rss_kib" { textRss[++ntr] = $2 }
  END {
    for (k = 1; k <= pairs; k++) {
      b1 = bare[2 * k - 1]; b2 = bare[2 * k]
      r1[k] = first[k] / b1; r2[k] = main[k] / b1; r3[k] = file[k] / b2; r4[k] = rss[k] / bareRss[2 * k - 1]
      t0[k] = b1; t1[k] = first[k]; t2[k] = main[k]; t3[k] = file[k]; m0[k] = bareRss[2 * k - 1] / 1024; m1[k] = rss[k] / 1024
      t4[k] = text[k]; m2[k] = textRss[k] / 1024
      q0[k] = text[k] / b1; q1[k] = first[k] / text[k]; q2[k] = main[k] / text[k]; q3[k] = file[k] / text[k]
      q4[k] = textRss[k] / bareRss[2 * k - 1]; q5[k] = rss[k] / textRss[k]
    }
    printf "%-44s %10s %10s %10s\n", "measure (median of " pairs " pairs)", "kalmir", "ratio", "vs text"
    printf "%-44s %8.1f ms %10s\n", "bare window: start to its window", median(t0, pairs), "1"
    printf "%-44s %8.1f ms %10.2f\n", "bare window with text: start to its window", median(t4, pairs), median(q0, pairs)
    printf "%-44s %8.1f ms %10.2f %10.2f\n", "start to Product Information", median(t1, pairs), median(r1, pairs), median(q1, pairs)
    printf "%-44s %8.1f ms %10.2f %10.2f\n", "start to the main window", median(t2, pairs), median(r2, pairs), median(q2, pairs)
    printf "%-44s %8.1f ms %10.2f %10.2f\n", "kalmir FILE to the main window", median(t3, pairs), median(r3, pairs), median(q3, pairs)
    printf "%-44s %7.1f MiB %10s\n", "bare window: resident memory", median(m0, pairs), "1"
    printf "%-44s %7.1f MiB %10.2f\n", "bare window with text: resident memory", median(m2, pairs), median(q4, pairs)
    printf "%-44s %7.1f MiB %10.2f %10.2f\n", "resident memory at the main window", median(m1, pairs), median(r4, pairs), median(q5, pairs)
  }' "$work/bare" "$work/start" "$work/file" "$work/text"
