#!/bin/sh
# The recipe that qecvt_r(3) prints, significant_digits() in its example, is the text that
# tests/significant_digits.c holds and the oracle test runs:
#   tests/man_recipe_check.sh PAGE SOURCE
set -eu
page=$1 source=$2
# From the function's opening comment to its closing brace.
recipe() { awk '/^\/\* The n >= 1 leading significant digits/ { on = 1 } on { print } on && /^}/ { exit }'; }
# The example's source with the page's escapes undone: \- is -, \(aq is ', \e is \.
from_page=$(sed -n '/^\.\\" SRC BEGIN (significant\.c)/,/^\.\\" SRC END/p' "$page" |
  sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' | recipe)
from_source=$(recipe <"$source")
if [ -z "$from_page" ] || [ "$from_page" != "$from_source" ]; then
  echo "$page and $source hold different recipes:"
  printf '%s\n' "$from_page" >"${TMPDIR:-/tmp}/recipe-page.$$"
  printf '%s\n' "$from_source" | diff "${TMPDIR:-/tmp}/recipe-page.$$" - || true
  rm -f "${TMPDIR:-/tmp}/recipe-page.$$"
  exit 1
fi
