#!/usr/bin/env bash
# Builds what a user installs: the Debian package (build/paquets/garolan_<version>_<arch>.deb) and
# the Windows installer (build/windows/paquets/garolan-<version>-windows-installation.exe), after
# the same set-up as run.sh. Root on Debian 12, non-interactive, can be run again.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$GAROLAN_ROOT"
setup_all
install_packages nsis g++-mingw-w64-x86-64-posix libz-mingw-w64-dev

say "paquet Debian (CPack DEB)"
cmake --build "$GAROLAN_BUILD" --target garolan garolan_paquet_fichiers -j"$(nproc)" >/dev/null
rm -f "$GAROLAN_BUILD"/paquets/garolan_*.deb
(cd "$GAROLAN_BUILD" && cpack -G DEB >/dev/null)

# The test build configures the Windows build when Wine is there too; otherwise it is configured
# here, the same way, on the generated files of the Linux build.
windows="$GAROLAN_BUILD/windows"
if [ ! -f "$windows/CMakeCache.txt" ]; then
  cmake -S host/windows -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$GAROLAN_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DGAROLAN_ROOT="$GAROLAN_ROOT" \
    -DGAROLAN_GENERATED_DIR="$GAROLAN_BUILD/generated" >/dev/null
fi
say "installateur Windows (CPack NSIS)"
cmake --build "$windows" --target garolan -j"$(nproc)" >/dev/null
rm -f "$windows"/paquets/garolan-*.exe
(cd "$windows" && cpack -G NSIS >/dev/null)

say "prêts :"
ls -1 "$GAROLAN_BUILD"/paquets/garolan_*.deb "$windows"/paquets/garolan-*-windows-installation.exe
