#!/usr/bin/env bash
# Runs a test program on a display of its own (Xvfb) under a real window manager (openbox),
# which, as on a desktop, gives each window its frame only after the window is shown.
#   with_window_manager.sh WIDTHxHEIGHT PROGRAM [ARGUMENT...]
set -uo pipefail

if [[ -z ${KALMIR_ON_OWN_DISPLAY:-} ]]; then
  # Again, on a display of its own; xvfb-run picks a free display number.
  exec env KALMIR_ON_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 ${1}x24" bash "$0" "$@"
fi
shift

# The window manager's own defaults: no user's configuration, no session manager. What it
# says is shown only when it does not start.
log=$(mktemp "${TMPDIR:-/tmp}/kalmir-wm-XXXXXX")
openbox --sm-disable 2>"$log" &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -f "$log"' EXIT
running=
for _ in $(seq 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    running=1
    break
  fi
  sleep 0.05
done
if [[ -z $running ]]; then
  echo "with_window_manager.sh: openbox did not start: $(cat "$log")" >&2
  exit 1
fi
"$@"
