#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `obrana --help`, the manual page and the README tell of the same options
# and function keys: every option --help names is in the manual page and in
# the README's table of options, every option those two list is one --help
# names, and every function key --help names is in both.
#   docs_test.sh PROGRAM SOURCE_DIR
set -euo pipefail
program=$1
man=$2/packaging/obrana.6
readme=$2/README.md
options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
keys() { grep -oE '\bF[0-9]{1,2}\b' | sort -u; }

"$program" --help > /dev/null
help_options=$("$program" --help | options)
man_text=$(sed 's/\\-/-/g' "$man")
# The manual page's OPTIONS section, and the README's rows that begin with an option.
man_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' <<< "$man_text" | options)
readme_options=$(grep -E '^\| `--' "$readme" | options)

status=0
missing() {  # missing WHAT WHERE LIST: names of LIST that are not in WHAT
    local name
    for name in $3; do
        grep -qxF -- "$name" <<< "$1" || { echo "docs_test: $name is not in $2" >&2; status=1; }
    done
}
missing "$man_options" "the manual page's OPTIONS ($man)" "$help_options"
missing "$readme_options" "the README's table of options ($readme)" "$help_options"
missing "$help_options" "obrana --help, yet the manual page lists it" "$man_options"
missing "$help_options" "obrana --help, yet the README lists it" "$readme_options"
missing "$(keys <<< "$man_text")" "the manual page ($man)" "$("$program" --help | keys)"
missing "$(keys < "$readme")" "the README ($readme)" "$("$program" --help | keys)"
[ "$status" -eq 0 ] && echo "docs_test: --help, the manual page and the README name the same options and keys"
exit $status
