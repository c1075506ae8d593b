#!/usr/bin/env bash
# The include check passes a small tree that keeps the rules and names each include that
# breaks one, with its file and line.
# Usage: include_rules_test.sh CHECKER
set -euo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree=$work/tree
mkdir -p "$tree"/estimator/{resources,core,help,pdf,print,cli,gui/tasks,gui/app} "$tree"/netprobe/lanbios
put() { printf '%s\n' "${@:2}" >"$tree/$1"; }
put estimator/resources/gui_texts.h '#pragma once'
put estimator/resources/version.h.in '#pragma once'
put estimator/resources/string_table.cpp '#include "gui_texts.h"' '#include <string>'
put estimator/core/estimate.h '#pragma once' '#include <cstdint>'
put estimator/core/estimate.cpp '#include "estimate.h"' '#include "gui_texts.h"' '#include <sys/stat.h>'
put estimator/help/panel_source.h '#pragma once'
put estimator/help/panel_source.cpp '#include "panel_source.h"' '#include "estimate.h"'
put estimator/pdf/report_pdf.h '#pragma once'
put estimator/pdf/report_pdf.cpp '#include "report_pdf.h"' '#include <cairo.h>'
put estimator/print/print_thread.h '#pragma once'
put estimator/print/print_thread.cpp '#include "print_thread.h"' '#include <cups/cups.h>'
put estimator/cli/main.cpp '#include "estimate.h"' '#include "report_pdf.h"' '#include "version.h"'
put estimator/gui/tasks/spin_button.h '#pragma once' '#include <QSpinBox>'
put estimator/gui/app/program.cpp '#include "tasks/spin_button.h"' '#include "print_thread.h"' \
    '#include "panel_source.h"' '#include <QtCore/QString>'
put netprobe/lanbios/adapter.h '#pragma once'
put netprobe/main.cpp '#include "lanbios/adapter.h"'

if ! out=$("$checker" "$tree" 2>&1); then
    echo "FAIL: the tree that keeps the rules is refused:"
    echo "$out"
    exit 1
fi

# file | the include added as its last line | a word the complaint must hold
cases=(
    'estimator/core/estimate.cpp|#include "tasks/spin_button.h"|gui'
    'estimator/core/estimate.cpp|#include "../gui/tasks/spin_button.h"|gui'
    'estimator/core/estimate.cpp|#include "panel_source.h"|help'
    'estimator/core/estimate.cpp|#include <QString>|Qt'
    'estimator/core/estimate.cpp|#include "no_such.h"|names no header'
    'estimator/resources/string_table.cpp|#include "estimate.h"|core'
    'estimator/cli/main.cpp|#include "tasks/spin_button.h"|gui'
    'estimator/cli/main.cpp|#  include <QtCore/QString>|Qt'
    'estimator/print/print_thread.cpp|#include <QObject>|Qt'
    'estimator/pdf/report_pdf.cpp|#include "print_thread.h"|print'
    'estimator/gui/tasks/spin_button.h|#include "spin_button.h"|tasks/spin_button.h'
    'netprobe/main.cpp|#include "estimate.h"|core'
)
failed=0
for case in "${cases[@]}"; do
    IFS='|' read -r file include word <<<"$case"
    cp -a "$tree" "$work/case"
    printf '%s\n' "$include" >>"$work/case/$file"
    line=$(wc -l <"$work/case/$file")
    if out=$("$checker" "$work/case" 2>&1); then
        echo "FAIL: $file with $include passes"
        failed=1
    elif [[ $out != *"$file:$line: "*"$word"* ]]; then
        echo "FAIL: $file with $include: the complaint does not name $file:$line and \"$word\":"
        echo "$out"
        failed=1
    fi
    rm -rf "$work/case"
done
exit "$failed"
