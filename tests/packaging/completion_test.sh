#!/usr/bin/env bash
# The bash completion of kalmir-cli, as bash-completion loads it: what a Tab offers for a
# table of command lines (commands, node types, report kinds, file names where a file is
# expected, nothing where a number is), and for each command the options of
# `kalmir-cli --help` and `kalmir-cli COMMAND --help`, so that none is left out.
#   completion_test.sh BASH_COMPLETION COMPLETION KALMIR_CLI
set -uo pipefail
bash_completion=$1 completion=$2 cli=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/kalmir-completion-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/plans"
touch "$work/estimate.dat" "$work/capture"
cd "$work" || exit 1

# shellcheck source=/dev/null
source "$bash_completion"
# shellcheck source=/dev/null
source "$completion"

# What Tab offers at the end of the command line $1, sorted, on one line.
offered() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kalmir_cli kalmir-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' '
}

commands="diff fields fit rank report save sweep table totals"
cases=(
  "kalmir-cli |$commands"
  "kalmir-cli t|table totals"
  "kalmir-cli --config |en icn mdh nn subarea"
  "kalmir-cli --config=s|subarea"
  "kalmir-cli --config nn |$commands"
  "kalmir-cli --set 48=200 r|rank report"
  "kalmir-cli report --kind b|both breakdown"
  "kalmir-cli --user-data |capture estimate.dat plans"
  "kalmir-cli --host-data e|estimate.dat"
  "kalmir-cli save -o |capture estimate.dat plans"
  "kalmir-cli report --output=c|capture"
  "kalmir-cli diff estimate.dat c|capture"
  "kalmir-cli rank --by |below16 common private total"
  "kalmir-cli rank --by p|private"
  "kalmir-cli table estimate.dat |capture estimate.dat plans"
  "kalmir-cli --config nn table c|capture"
  "kalmir-cli fit --max-common |"
  "kalmir-cli fit --max-total 12 --field |"
  "kalmir-cli rank --top |"
  "kalmir-cli totals |"
  "kalmir-cli sweep --field |"
  "kalmir-cli --set |"
  "kalmir-cli report --description |"
)
for c in "${cases[@]}"; do
  line=${c%|*} want=${c#*|}
  got=$(offered "$line")
  [[ $got == "$want" ]] || fail "'$line': offered '$got', expected '$want'"
done

help_options() { "$cli" "$@" --help | awk -f "$here/help_options.awk" | sed -n 's/^option //p'; }
global=$(help_options)
help_commands=$("$cli" --help | awk -f "$here/help_options.awk" | sed -n 's/^command //p' | sort | paste -sd ' ')
[[ $help_commands == "$(offered "kalmir-cli ")" ]] ||
  fail "commands offered '$(offered "kalmir-cli ")', kalmir-cli --help has '$help_commands'"
want=$(sort -u <<<"$global" | paste -sd ' ')
[[ $(offered "kalmir-cli -") == "$want" ]] || fail "'kalmir-cli -': offered '$(offered "kalmir-cli -")', --help has '$want'"
for command in $help_commands; do
  want=$({ echo "$global"; help_options "$command"; } | sort -u | paste -sd ' ')
  got=$(offered "kalmir-cli $command -")
  [[ $got == "$want" ]] || fail "'kalmir-cli $command -': offered '$got', --help has '$want'"
done

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "completion: all cases passed"
