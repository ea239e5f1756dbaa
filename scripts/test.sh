#!/usr/bin/env bash
# Builds and runs every test, on x86_64 and i686: each file in scripts/stages/, in order.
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
  source "$stage"
done
echo "==== all stages passed"
