#!/usr/bin/env bash
# The AppStream entry, checked without the network: the file on its own, and installed
# (`cmake --install` into a temporary prefix) with the desktop entry it launches, which
# the software centre must find beside it.
#   metainfo_test.sh APPSTREAMCLI CMAKE BUILD_DIR METAINFO
set -uo pipefail
appstreamcli=$1 cmake=$2 build=$3 metainfo=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/kalmir-metainfo-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
"$appstreamcli" validate --no-net "$metainfo" || status=1
if ! "$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
"$appstreamcli" validate-tree --no-net "$work/prefix" || status=1
exit $status
