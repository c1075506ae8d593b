#!/usr/bin/env bash
# Runs a test program with a D-Bus session and an accessibility bus of its own, as a desktop
# with a screen reader gives them: only then does the toolkit send the program's accessibility
# events on, and only then can a test see them.
#   with_accessibility_bus.sh AT_SPI_BUS_LAUNCHER PROGRAM [ARGUMENT...]
set -uo pipefail

if [[ -z ${KALMIR_ON_OWN_BUS:-} ]]; then
  exec env KALMIR_ON_OWN_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
launcher=$1
shift

"$launcher" --launch-immediately 2>/dev/null &
bus=$!
trap 'kill "$bus" 2>/dev/null; wait "$bus" 2>/dev/null' EXIT
ready=
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    ready=1
    break
  fi
  sleep 0.05
done
if [[ -z $ready ]]; then
  echo "with_accessibility_bus.sh: the accessibility bus did not start" >&2
  exit 1
fi
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
