#!/usr/bin/env bash
# Builds and runs every test, on x86_64 and i686: each file in scripts/stages/, in order, each in a
# subshell of its own, so that what a stage sets (variables, exports, traps, JOBS) ends with it; a
# command failing in a stage ends the stage, its EXIT trap run, and this script, non-zero.
# Installs what a fresh Debian 12 machine lacks (uses sudo when not root).
#   scripts/test.sh            all stages
#   scripts/test.sh 10-core    only the stages whose names start so
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_toolchain
require_locales
for stage in "$ROOT"/scripts/stages/*.sh; do
  name=$(basename "$stage" .sh)
  if [ $# -gt 0 ] && [[ "$name" != "$1"* ]]; then continue; fi
  echo "==== stage $name"
  # Not tested with if, || or &&: that would turn set -e off inside the subshell.
  (source "$stage")
done
echo "==== all stages passed"
