#!/usr/bin/env bash
# The Windows installer as a user gets it, under Wine in a Windows folder of the test's own: built
# by CPack NSIS, installed silently (/S), the installed garolan.exe run (its version, then one
# instance per data folder in browser mode), uninstalled silently; the program and its shortcuts
# must be gone and the user's data folder kept. Usage: tests/paquets/nsis.sh BUILD_DIR (the main
# build, whose windows/ folder holds the mingw-w64 build). Ends "nsis: N passed, N failed".
set -uo pipefail
build=$(realpath "${1:?usage: nsis.sh BUILD_DIR}")
root=$(realpath "$(dirname "$0")/../..")
version=$(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$root/product.json")
name=$(sed -n 's/.*"name": *"\([^"]*\)".*/\1/p' "$root/product.json")
windows="$build/windows"
work=$(mktemp -d /tmp/garolan-paquet-nsis.XXXXXX)

WINE64=/usr/lib/wine/wine64
[ -x "$WINE64" ] || WINE64=$(command -v wine64 || true)
# Wine's own Windows folder, home and menus stay in the test's folder.
export WINEPREFIX="$work/wine" WINEDEBUG=-all HOME="$work/home" WINEDLLOVERRIDES="winemenubuilder.exe=d"
mkdir -p "$HOME"
# Browser mode opens the system browser when it can: nothing to open it on here.
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  [ -n "$WINE64" ] && "$(dirname "$WINE64")/wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() { # label command...
  local label=$1
  shift
  if "$@" >"$work/last.log" 2>&1; then
    passed=$((passed + 1))
    echo "ok: $label"
  else
    failed=$((failed + 1))
    echo "ÉCHEC: $label"
    sed 's/^/    /' "$work/last.log" | tail -30
  fi
}
finish() {
  echo "nsis: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
if [ ! -f "$windows/CMakeCache.txt" ] || [ -z "$WINE64" ] || ! command -v makensis >/dev/null; then
  echo "nsis: skipped (the mingw-w64 build, Wine or makensis (nsis) is missing)"
  exit 0
fi
wine() { timeout 120 "$WINE64" "$@"; }
wait_wine() { timeout 120 "$(dirname "$WINE64")/wineserver" -w; }

rm -f "$windows"/paquets/garolan-*.exe
check "construction de l'installateur" sh -c "cmake --build '$windows' --target garolan -j2 &&
  cd '$windows' && cpack -G NSIS"
installer=$(ls "$windows"/paquets/garolan-*-windows-installation.exe 2>/dev/null | head -1)
[ -n "$installer" ] || finish

drive="$WINEPREFIX/drive_c"
program_dir="$drive/Program Files/$name"
check "installation silencieuse (/S)" sh -c "'$WINE64' '$installer' /S && '$(dirname "$WINE64")/wineserver' -w"
check "garolan.exe sous Program Files" test -f "$program_dir/garolan.exe"
links=$(find "$drive" -name "$name.lnk" 2>/dev/null)
check "raccourcis du menu Démarrer et du bureau" sh -c "printf '%s\n' \"\$1\" | grep -q 'Start Menu/Programs/' &&
  printf '%s\n' \"\$1\" | grep -q '/Desktop/'" sh "$links"
while IFS= read -r link; do
  [ -n "$link" ] && check "raccourci en mode navigateur : ${link#"$drive"/}" \
    sh -c "strings -el \"\$1\" | grep -qx -- '--navigateur'" sh "$link"
done <<<"$links"
check "garolan.exe --version depuis le dossier installé" \
  test "$(cd "$program_dir" && wine ./garolan.exe --version | tr -d '\r')" = "$name $version"

# One instance per data folder: a second start on the same folder says so and leaves; another
# folder runs its own.
first_log="$work/premier.log"
(cd "$program_dir" && exec timeout 120 "$WINE64" ./garolan.exe --navigateur --port 0) >"$first_log" 2>&1 &
first=$!
for _ in $(seq 1 150); do grep -q 'http://127.0.0.1:' "$first_log" && break; sleep 0.2; done
check "premier lancement en mode navigateur" grep -q 'http://127.0.0.1:' "$first_log"
check "second lancement sur le même dossier" \
  sh -c "cd \"\$1\" && timeout 60 '$WINE64' ./garolan.exe --navigateur --port 0 | grep -q 'déjà ouvert'" sh "$program_dir"
other_log="$work/autre.log"
(cd "$program_dir" && exec timeout 120 "$WINE64" ./garolan.exe --navigateur --port 0 --donnees 'C:\autre') \
  >"$other_log" 2>&1 &
other=$!
for _ in $(seq 1 150); do grep -q 'http://127.0.0.1:' "$other_log" && break; sleep 0.2; done
check "autre dossier, autre instance" grep -q 'http://127.0.0.1:' "$other_log"
kill "$first" "$other" 2>/dev/null
wait "$first" "$other" 2>/dev/null
"$(dirname "$WINE64")/wineserver" -k 2>/dev/null
wait_wine

# The person's data, as the program keeps it, must outlive the program.
data_dir=$(find "$drive/users" -maxdepth 4 -type d -name talvik-garolan-pro -path '*AppData/Local*' | head -1)
check "dossier de données créé" test -n "$data_dir"
[ -n "$data_dir" ] && echo "données du garage" >"$data_dir/temoin.txt"

check "désinstallation silencieuse (/S)" \
  sh -c "'$WINE64' \"\$1/Desinstaller.exe\" /S && '$(dirname "$WINE64")/wineserver' -w" sh "$program_dir"
check "programme retiré" test ! -e "$program_dir/garolan.exe"
check "raccourcis retirés" test -z "$(find "$drive" -name "$name.lnk" 2>/dev/null)"
check "dossier de données conservé" test -f "$data_dir/temoin.txt"
finish
