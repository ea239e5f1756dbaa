#!/usr/bin/env bash
# Builds the program of a manual page's EXAMPLES against an installed qefgcvt_r, runs the command
# the page shows and compares its output with the page's:
#   tests/consumer/man_examples.sh PAGE WORK_DIR PREFIX [COMPILER FLAGS...]
set -euo pipefail
page=$1 work=$2 prefix=$3
shift 3
mkdir -p "$work"
rendered=$(LC_ALL=C MANWIDTH=200 man -l "$page")
# The source follows "Program source"; the session is the block that opens with "$ ".
awk '/^   Program source$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' <<<"$rendered" |
  sed 's/^       //' >"$work/example.c"
session=$(awk '/^ +\$ / { on = 1 } on && /^$/ { exit } on' <<<"$rendered" | sed 's/^ *//')
read -r -a command <<<"${session%%$'\n'*}"
expected=${session#*$'\n'}
program=$work/$(basename "${command[1]}")
cc -Wall -Wextra -Werror "$@" -I"$prefix/include" "$work/example.c" -L"$prefix/lib" -lqefgcvt_r \
  -o "$program"
actual=$(LD_LIBRARY_PATH=$prefix/lib "$program" "${command[@]:2}")
if [ "$actual" != "$expected" ]; then
  echo "$page: the example prints"
  echo "$actual"
  echo "where the page shows"
  echo "$expected"
  exit 1
fi
echo "   $(basename "$page"): the example prints what the page shows"
