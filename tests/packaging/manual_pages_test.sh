#!/usr/bin/env bash
# The manual pages: each is clean by `mandoc -T lint` (no warning either), and each documents
# exactly the options its program's --help lists, and kalmir-cli(1) exactly the commands of
# `kalmir-cli --help` with, under each, the options of `kalmir-cli COMMAND --help`; so an
# option or a command added to the program cannot be left out of its manual page.
#   manual_pages_test.sh MANDOC MANUAL_DIR KALMIR_CLI [KALMIR]
set -uo pipefail
mandoc=$1 pages=$2 cli=$3 desktop=${4:-}
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

names=(kalmir-cli netprobe)
[[ -n $desktop ]] && names+=(kalmir)
for name in "${names[@]}"; do
  page=$pages/$name.1
  if [[ ! -f $page ]]; then
    fail "$name.1 was not made"
    continue
  fi
  if ! lint=$("$mandoc" -T lint -W warning "$page" 2>&1) || [[ -n $lint ]]; then
    fail "$name.1: mandoc -T lint: $lint"
  fi
done

# Compares two sorted lists of the same kind of name, saying which side lacks which.
agree() {
  local what=$1 help_list=$2 manual_list=$3 help_name=$4 manual_name=$5 name
  while read -r name; do
    [[ -n $name ]] && fail "$what $name: in $help_name, not in $manual_name"
  done < <(comm -23 <(echo "$help_list") <(echo "$manual_list"))
  while read -r name; do
    [[ -n $name ]] && fail "$what $name: in $manual_name, not in $help_name"
  done < <(comm -13 <(echo "$help_list") <(echo "$manual_list"))
}
help_of() { "$@" --help | awk -f "$here/help_options.awk"; }

manual=$(awk -f "$here/manual_options.awk" "$pages/kalmir-cli.1")
help=$(help_of "$cli") || fail "kalmir-cli --help"
commands=$(sed -n 's/^command //p' <<<"$help" | sort)
[[ -n $commands ]] || fail "kalmir-cli --help lists no command"
agree command "$commands" "$(sed -n 's/^command //p' <<<"$manual" | sort)" "kalmir-cli --help" "kalmir-cli(1)"
agree option "$(sed -n 's/^option //p' <<<"$help" | sort)" \
  "$(sed -n 's/^option global //p' <<<"$manual" | sort)" "kalmir-cli --help" "kalmir-cli(1) OPTIONS"
for command in $commands; do
  # -h and --help go with every command; the manual page says so once, under OPTIONS.
  command_help=$(help_of "$cli" "$command") || fail "kalmir-cli $command --help"
  agree option "$(sed -n 's/^option //p' <<<"$command_help" | grep -vxE -- '-h|--help' | sort)" \
    "$(sed -n "s/^option $command //p" <<<"$manual" | sort)" \
    "kalmir-cli $command --help" "kalmir-cli(1) under $command"
done

if [[ -n $desktop ]]; then
  agree option "$(help_of "$desktop" | sed -n 's/^option //p' | sort)" \
    "$(awk -f "$here/manual_options.awk" "$pages/kalmir.1" | sed -n 's/^option global //p' | sort)" \
    "kalmir --help" "kalmir(1) OPTIONS"
fi

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "manual pages: all checks passed"
