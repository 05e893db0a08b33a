#!/bin/sh
# Runs the Windows program (GAROLAN_WINDOWS_EXE) under Wine with the arguments given, as tests
# would run build/garolan: GAROLAN_BIN=tests/support/garolan-wine.sh. Wine keeps its own Windows
# folder in WINEPREFIX (default: beside the program).
: "${GAROLAN_WINDOWS_EXE:?GAROLAN_WINDOWS_EXE names garolan.exe}"
export WINEPREFIX="${WINEPREFIX:-$(dirname "$GAROLAN_WINDOWS_EXE")/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
WINE64=/usr/lib/wine/wine64
[ -x "$WINE64" ] || WINE64=wine64
exec "$WINE64" "$GAROLAN_WINDOWS_EXE" "$@"
