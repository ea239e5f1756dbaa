#!/usr/bin/env bash
# Builds each program of a manual page's EXAMPLES against an installed qefgcvt_r, runs the command
# the page shows for it and compares its output with the page's:
#   tests/consumer/man_examples.sh PAGE WORK_DIR PREFIX [COMPILER FLAGS...]
# The k-th session (a block that opens with "$ ") goes with the k-th "Program source" subsection,
# which ends at the next heading.
set -euo pipefail
page=$1 work=$2 prefix=$3
shift 3
mkdir -p "$work"
rendered=$(LC_ALL=C MANWIDTH=200 man -l "$page")
count=$(grep -c '^   Program source$' <<<"$rendered")
[ "$count" -gt 0 ] || { echo "$page: no program source"; exit 1; }
for ((k = 1; k <= count; ++k)); do
  awk -v k="$k" '/^   Program source$/ { on = ++seen == k; next } /^[A-Z]|^   [^ ]/ { on = 0 } on' \
    <<<"$rendered" | sed 's/^       //' >"$work/example.c"
  session=$(awk -v k="$k" '/^ +\$ / { on = ++seen == k } on && /^$/ { exit } on' <<<"$rendered" |
    sed 's/^ *//')
  read -r -a command <<<"${session%%$'\n'*}"
  expected=${session#*$'\n'}
  program=$work/$(basename "${command[1]}")
  cc -Wall -Wextra -Werror "$@" -I"$prefix/include" "$work/example.c" -L"$prefix/lib" \
    -lqefgcvt_charconv -lqefgcvt_r -lm -o "$program"
  actual=$(LD_LIBRARY_PATH=$prefix/lib "$program" "${command[@]:2}")
  if [ "$actual" != "$expected" ]; then
    echo "$page: ${command[1]} prints"
    echo "$actual"
    echo "where the page shows"
    echo "$expected"
    exit 1
  fi
  echo "   $(basename "$page"): ${command[1]} prints what the page shows"
done
