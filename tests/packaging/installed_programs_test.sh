#!/usr/bin/env bash
# The programs as `cmake --install` puts them into a prefix: each answers --version with its
# name and the version of the build, without a display and whatever lies around it;
# netprobe finds the stand-in NetBIOS library where it was installed, by its run path alone;
# and the manual pages and the bash completion lie where man and bash-completion look.
#   installed_programs_test.sh CMAKE BUILD_DIR VERSION EXAMPLE_CONFIG SANITIZED [GUI]
set -uo pipefail
cmake=$1 build=$2 version=$3 example=$4 sanitized=$5 gui=${6:-}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/kalmir-installed-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

programs=(kalmir-cli netprobe)
[[ -n $gui ]] && programs+=(kalmir)
for program in "${programs[@]}"; do
  out=$(env -i PATH=/usr/bin:/bin "$prefix/bin/$program" --version 2>"$work/err")
  status=$?
  [[ $status == 0 && $out == "$program $version" && ! -s $work/err ]] ||
    fail "$program --version: status $status, '$out', error output '$(cat "$work/err")'"
  [[ -f $prefix/share/man/man1/$program.1 ]] || fail "no manual page share/man/man1/$program.1"
done

# No LD_LIBRARY_PATH: the run path alone leads to the stand-in. Not in a sanitizer build:
# there the sanitizer's own dlopen makes the call, and its run path is not netprobe's.
if [[ $sanitized == 1 ]]; then
  echo "skipped: the installed netprobe's run path, in a sanitizer build"
else
  out=$(env -i PATH=/usr/bin:/bin NO_COLOR=1 LANBIOS_CONFIG="$example" "$prefix/bin/netprobe" 0)
  status=$?
  [[ $status == 0 && $out == *"Results of the test on adapter number 0."* ]] ||
    fail "installed netprobe 0: status $status: $out"
fi

[[ -f $prefix/share/bash-completion/completions/kalmir-cli ]] ||
  fail "no bash completion in share/bash-completion/completions: $(cd "$prefix" && find . -name kalmir-cli -path '*complet*')"
if [[ -n $gui ]]; then
  [[ -f $prefix/share/metainfo/org.example.kalmir.metainfo.xml ]] || fail "no metainfo in share/metainfo"
fi

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "installed programs: all checks passed"
