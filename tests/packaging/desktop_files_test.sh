#!/usr/bin/env bash
# The installed desktop files: `cmake --install` into a temporary prefix, then the file
# manager's view of that prefix alone (a temporary XDG data folder): saved user data files
# and host data captures are known by how they begin, whatever their names, and open with
# kalmir.
#   desktop_files_test.sh CMAKE BUILD_DIR FIXTURES
set -uo pipefail
cmake=$1 build=$2 fixtures=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/kalmir-desktop-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install"
  exit 1
fi

for f in share/applications/kalmir.desktop share/mime/packages/kalmir.xml \
         share/icons/hicolor/scalable/apps/kalmir.svg bin/kalmir bin/kalmir-cli; do
  [[ -e $prefix/$f ]] || fail "not installed: $f"
done
# Valid, and without a hint either (a hint is a real flaw too: two main categories put the
# program into two menus).
if ! validated=$(desktop-file-validate "$prefix/share/applications/kalmir.desktop" 2>&1) || [[ -n $validated ]]; then
  fail "desktop entry: $validated"
fi
grep -qx 'Exec=kalmir %f' "$prefix/share/applications/kalmir.desktop" || fail "Exec line"

# Only the temporary prefix and the system's own types: nothing of the user's desktop. Each
# case is asked of xdg-mime's generic backend and of the GNOME one (GIO), which file managers
# use.
desktop=
run() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_DIRS="$prefix/share:/usr/share" \
    ${desktop:+XDG_CURRENT_DESKTOP=$desktop} "$@"
}
mkdir -p "$work/home" "$work/files"
cd "$work/files" || exit 1

"$prefix/bin/kalmir-cli" save --config nn -o "estimate" || fail "kalmir-cli save"
"$prefix/bin/kalmir-cli" save --config subarea -o "plan.dat" || fail "kalmir-cli save"
"$prefix/bin/kalmir-cli" save --json --config icn -o "plan.kalmir.json" || fail "kalmir-cli save --json"
cp plan.kalmir.json estimate-text
cp plan.kalmir.json review.json
printf '{"name": "a package", "version": "1.0"}\n' > other.json
cp "$fixtures/host_data/three_tokens.txt" capture
cp "$fixtures/host_data/end_node.txt" "capture.dat"
{ printf ' \t  '; cat "$fixtures/host_data/three_tokens.txt"; } > padded-capture
printf 'ISTS01X is not the first message\n' > almost
printf 'DATA\x09not a node type' > data-word
printf 'DATA' > short
printf 'meeting notes\n' > notes

cases=(
  "estimate application/x-kalmir-user-data"
  "plan.dat application/x-kalmir-user-data"
  "plan.kalmir.json application/x-kalmir-estimate+json"
  "estimate-text application/x-kalmir-estimate+json"
  "review.json application/json"
  "other.json application/json"
  "capture text/x-kalmir-host-data"
  "capture.dat text/x-kalmir-host-data"
  "padded-capture text/x-kalmir-host-data"
  "almost text/plain"
  "data-word text/plain"
  "notes text/plain"
)
for desktop in "" GNOME; do
  for c in "${cases[@]}"; do
    read -r file want <<<"$c"
    got=$(run xdg-mime query filetype "$file")
    [[ $got == "$want" ]] || fail "${desktop:-generic}: $file: '$got', expected '$want'"
  done
  got=$(run xdg-mime query filetype short)
  [[ $got != application/x-kalmir-user-data ]] || fail "${desktop:-generic}: a bare DATA is not a user data file"
  for type in application/x-kalmir-user-data application/x-kalmir-estimate+json text/x-kalmir-host-data; do
    got=$(run xdg-mime query default "$type")
    [[ $got == kalmir.desktop ]] || fail "${desktop:-generic}: default for $type: '$got'"
  done
done

# Without the installed description the same file is nothing in particular.
got=$(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_DATA_DIRS=/usr/share xdg-mime query filetype estimate)
[[ $got != application/x-kalmir-user-data ]] || fail "known without the installed description"

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "desktop files: all cases passed"
