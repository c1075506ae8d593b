#!/usr/bin/env bash
# A double click in the file manager, end to end: `cmake --install` into a temporary prefix,
# then, on a display of its own (Xvfb) and with only that prefix and the system's own types
# known, `gio open` on a saved estimate does what a file manager does: it tells the file type
# by how the file begins, finds the application for it and runs its desktop entry's
# `Exec=kalmir %f`. The program shows its product information, takes the file (the node type
# comes from it, so no configuration question) and names it in the main window's title.
#   open_from_file_manager_test.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1 build=$2

if [[ -z ${KALMIR_ON_OWN_DISPLAY:-} ]]; then
  # Again, on a display of its own; xvfb-run picks a free display number.
  exec env KALMIR_ON_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kalmir-open-test-XXXXXX")
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

mkdir -p "$work/home" "$work/files"
chmod 700 "$work/home"
# A name with a blank, as file managers pass them.
file="$work/files/first plan"
"$prefix/bin/kalmir-cli" save --config subarea -o "$file" || fail "kalmir-cli save"

# The window whose name is exactly $1, once it shows (at most 20 s).
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

env -i PATH="$prefix/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" HOME="$work/home" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_RUNTIME_DIR="$work/home" XDG_DATA_DIRS="$prefix/share:/usr/share" \
  gio open "$file" >"$work/gio.log" 2>&1 || fail "gio open: $(cat "$work/gio.log")"

if info=$(window "Product Information"); then
  pid=$(xdotool getwindowpid "$info")
  xdotool windowactivate --sync "$info" 2>/dev/null || xdotool windowfocus --sync "$info"
  xdotool key --clearmodifiers Return
  if main=$(window "KALMIR for ZELKO - first plan"); then
    # The main window came up with the file: the configuration question never did.
    [[ -z $(xdotool search --name "^ZELKO Configuration\$" 2>/dev/null) ]] ||
      fail "the configuration question was asked"
    [[ $(xdotool getwindowpid "$main") == "$pid" ]] || fail "the main window is another program's"
  else
    fail "no main window titled 'KALMIR for ZELKO - first plan'; windows: $(
      xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  fi
else
  fail "kalmir did not start: no product information; gio said: $(cat "$work/gio.log")"
fi
if [[ -n $pid ]]; then
  ps -o args= -p "$pid" | grep -qxF "kalmir $file" || fail "kalmir was not started as 'kalmir $file'"
fi

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "open from the file manager: passed"
