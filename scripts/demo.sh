#!/usr/bin/env bash
# Builds the library and the demo, then runs it (with any VALUE NDIGIT pairs given).
# Installs what a fresh Debian 12 machine lacks (uses sudo when not root).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_packages cmake make g++
cmake -S "$ROOT" -B "$ROOT/build-demo" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$ROOT/build-demo" -j "$JOBS" --target demo >/dev/null
"$ROOT/build-demo/examples/demo" "$@"
