#!/bin/sh
# Runs a Windows program under Wine, headless and quiet (Debian: wine64, whose loader is not on
# PATH), in a Wine prefix of its own: $WINEPREFIX if set, else one in the user's cache.
#   cmake/toolchains/wine-run.sh PROGRAM.exe [ARGS...]
set -eu
for loader in /usr/lib/wine/wine64 /usr/bin/wine64 /usr/bin/wine; do
  [ -x "$loader" ] && break
done
[ -x "$loader" ] || { echo "wine-run.sh: no Wine loader (install wine64)" >&2; exit 127; }
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/qefgcvt_r-wine}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"  # no Mono or Gecko installer
mkdir -p "$WINEPREFIX"
exec "$loader" "$@"
