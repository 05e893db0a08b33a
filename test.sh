#!/usr/bin/env bash
# Installs and builds what is missing, then runs every suite: host (CTest, with the host's include,
# format and warning rules), UI logic (Vitest), the UI's code and layer rules (ESLint,
# dependency-cruiser), browser end-to-end (Chromium), desktop window (Xvfb + WebKitWebDriver),
# and one smoke run of every benchmark. Ends with one line: "N passed, N failed".
# Every suite and benchmark runs under a time limit, so a hung browser or window fails its suite
# instead of stalling the whole run; each step's line shows the minutes since the start.
set -uo pipefail
source "$(dirname "$0")/scripts/setup.sh"
set +e
cd "$GAROLAN_ROOT"
# Not inside an `if`: there, bash ignores `set -e` and set-up would go on after a failed step.
(set -e; setup_all --tests)
setup_status=$?
if [ "$setup_status" -ne 0 ]; then
  say "installation ou construction en échec (code $setup_status)"
  echo "0 passed, 1 failed"
  exit 1
fi

# Hard limit of one suite (seconds); `timeout` kills its whole process group, browsers included.
limited() { # seconds command...
  local seconds=$1
  shift
  timeout --kill-after=30 "$seconds" "$@"
  local status=$?
  [ "$status" -eq 124 ] || [ "$status" -eq 137 ] && say "arrêt forcé après ${seconds} s : $*"
  return "$status"
}

OUT="$GAROLAN_ROOT/test-output"
mkdir -p "$OUT"
passed=0
failed=0
broken=()

count() { # suite passed failed status
  passed=$((passed + $2))
  failed=$((failed + $3))
  if [ "$4" -ne 0 ] || [ "$2" -eq 0 ]; then
    [ "$3" -eq 0 ] && failed=$((failed + 1))
    broken+=("$1")
  fi
  say "$1: $2 passed, $3 failed"
}

# Node's test runner in TAP: the closing "# pass N" / "# fail N" lines carry the counts.
run_node_suite() { # name log command...
  local name=$1 log=$2
  shift 2
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local p f
  p=$(grep -E '^# pass [0-9]+' "$log" | tail -1 | awk '{print $3}')
  f=$(grep -E '^# fail [0-9]+' "$log" | tail -1 | awk '{print $3}')
  count "$name" "${p:-0}" "${f:-0}" "$status"
}

say "host tests (CTest)"
limited 2400 ctest --test-dir "$GAROLAN_BUILD" --output-on-failure --timeout 900 -j"$(nproc)" 2>&1 | tee "$OUT/ctest.log"
status=${PIPESTATUS[0]}
total=$(grep -Eo 'out of [0-9]+' "$OUT/ctest.log" | tail -1 | awk '{print $3}')
bad=$(grep -Eo '[0-9]+ tests failed' "$OUT/ctest.log" | tail -1 | awk '{print $1}')
count "host" "$(( ${total:-0} - ${bad:-0} ))" "${bad:-0}" "$status"

say "UI tests (Vitest)"
limited 1200 npx vitest run --reporter=default --reporter=json --outputFile="$OUT/vitest.json" 2>&1 |
  tee "$OUT/vitest.log"
status=${PIPESTATUS[0]}
read -r p f < <(node -e '
  try { const r = require(process.argv[1]); console.log(r.numPassedTests, r.numFailedTests); }
  catch { console.log(0, 0); }' "$OUT/vitest.json")
count "ui" "$p" "$f" "$status"

say "code rules (ESLint, dependency-cruiser)"
rules_passed=0
rules_failed=0
npx eslint --max-warnings=0 . 2>&1 | tee "$OUT/eslint.log"
if [ "${PIPESTATUS[0]}" -eq 0 ]; then rules_passed=$((rules_passed + 1)); else rules_failed=$((rules_failed + 1)); fi
npx depcruise app bench --config .dependency-cruiser.cjs --output-type err 2>&1 | tee "$OUT/dependances.log"
if [ "${PIPESTATUS[0]}" -eq 0 ]; then rules_passed=$((rules_passed + 1)); else rules_failed=$((rules_failed + 1)); fi
count "rules" "$rules_passed" "$rules_failed" "$rules_failed"

export GAROLAN_BIN="$GAROLAN_BUILD/garolan"
say "browser end-to-end (Chromium)"
run_node_suite "e2e" "$OUT/e2e.log" \
  limited 1800 node --import tsx --test --test-reporter=tap --test-concurrency=1 --test-timeout=300000 \
  tests/e2e/*.test.ts

# The Windows program (cross-built by CMake when mingw-w64 and Wine are installed) serving the UI
# and the API under Wine, driven by the same browser test as the Linux program.
say "Windows program under Wine (Chromium)"
if [ -f "$GAROLAN_BUILD/windows/garolan.exe" ]; then
  run_node_suite "windows" "$OUT/windows.log" \
    limited 600 env GAROLAN_BIN="$GAROLAN_ROOT/tests/support/garolan-wine.sh" \
    GAROLAN_WINDOWS_EXE="$GAROLAN_BUILD/windows/garolan.exe" WINEPREFIX="$GAROLAN_BUILD/wine" \
    node --import tsx --test --test-reporter=tap --test-concurrency=1 --test-timeout=300000 \
    tests/e2e/serveurWifi.test.ts
else
  say "windows: skipped (garolan.exe was not built: mingw-w64 or Wine missing)"
fi

say "desktop window (Xvfb)"
# One display per file: what a file leaves on its display (a session or accessibility bus that GLib
# or WebKit published on the root window, pointing into a folder since removed) must not reach the
# windows of the next file.
desktop_passed=0
desktop_failed=0
desktop_status=0
: >"$OUT/desktop.log"
for fichier in tests/desktop/*.test.ts; do
  limited 600 env NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1400x1000x24" \
    node --import tsx --test --test-reporter=tap --test-timeout=300000 "$fichier" 2>&1 |
    tee "$OUT/desktop-fichier.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || desktop_status=1
  cat "$OUT/desktop-fichier.log" >>"$OUT/desktop.log"
  p=$(grep -E '^# pass [0-9]+' "$OUT/desktop-fichier.log" | tail -1 | awk '{print $3}')
  f=$(grep -E '^# fail [0-9]+' "$OUT/desktop-fichier.log" | tail -1 | awk '{print $3}')
  desktop_passed=$((desktop_passed + ${p:-0}))
  desktop_failed=$((desktop_failed + ${f:-0}))
done
count "desktop" "$desktop_passed" "$desktop_failed" "$desktop_status"

# What a user installs: the Debian package (installed with apt in a throwaway overlay of this
# system, its window opened under Xvfb, then on a minimal Debian made by debootstrap with only its
# declared dependencies) and the Windows installer (installed and removed under Wine).
say "paquets d'installation (Debian, Windows)"
for paquet in deb nsis; do
  limited 900 tests/paquets/$paquet.sh "$GAROLAN_BUILD" 2>&1 | tee "$OUT/paquet-$paquet.log"
  status=${PIPESTATUS[0]}
  if grep -q "^$paquet: skipped" "$OUT/paquet-$paquet.log"; then
    say "paquet $paquet : sauté"
    continue
  fi
  read -r p f < <(sed -n "s/^$paquet: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p" "$OUT/paquet-$paquet.log" | tail -1)
  count "paquet $paquet" "${p:-0}" "${f:-0}" "$status"
done

# Every benchmark once, smallest sizes: a benchmark that stops working fails the run. Their figures
# are printed but never judged here.
say "benchmarks (smoke run)"
bench_passed=0
bench_failed=0
bench() { # label command...
  local label=$1
  shift
  say "banc : $label"
  local log="$OUT/banc-courant.log"
  if limited 600 "$@" >"$log" 2>&1; then
    bench_passed=$((bench_passed + 1))
  else
    bench_failed=$((bench_failed + 1))
    say "banc en échec : $label (voir test-output/bancs.log) ; ses dernières lignes :"
    # CI keeps only this output: the cause must be readable here.
    tail -n 40 "$log"
  fi
  cat "$log" >>"$OUT/bancs.log"
  rm -f "$log"
}
: >"$OUT/bancs.log"
XVFB=(env NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1400x1000x24")
bench "espace (Chromium)" node --import tsx bench/ui/espace.ts --fumee
bench "magasin (Chromium)" node --import tsx bench/ui/magasin.ts --fumee
bench "magasin (fenêtre)" "${XVFB[@]}" node --import tsx bench/ui/magasin.ts --fenetre --fumee
bench "hachage (Chromium)" node --import tsx bench/ui/hachage.ts --fumee
bench "csv (Node)" node --import tsx bench/ui/csv.ts --fumee
bench "sauvegarde (Chromium)" node --import tsx bench/ui/sauvegarde.ts --fumee
bench "sauvegarde (fenêtre)" "${XVFB[@]}" node --import tsx bench/ui/sauvegarde.ts --fenetre --fumee
bench "QR (Node)" node --import tsx bench/ui/qr.ts --fumee
bench "documents PDF (Chromium)" node --import tsx bench/ui/documents.ts --fumee
bench "partage (Chromium)" node --import tsx bench/ui/partage.ts --fumee
bench "démarrage (fenêtre)" "${XVFB[@]}" node --import tsx bench/startup.ts --fumee
bench "serveur Wi-Fi (wrk, nginx)" bash bench/wifi/charge.sh --fumee
bench "collaborateur (Chromium)" node --import tsx bench/ui/collaborateur.ts --fumee
bench "tableau de bord graphiques (Chromium)" node --import tsx bench/ui/tableauGraphiques.ts --fumee
bench "arrivée Wi-Fi (fenêtre + Chromium)" "${XVFB[@]}" node --import tsx bench/ui/arrivee.ts --fumee
bench "sauvegarde automatique (fenêtre)" "${XVFB[@]}" node --import tsx bench/ui/sauvegardeAuto.ts --fumee
if [ -f "$GAROLAN_BUILD/windows/garolan.exe" ]; then
  bench "démarrage Windows sous Wine" env GAROLAN_WINDOWS_EXE="$GAROLAN_BUILD/windows/garolan.exe" \
    WINEPREFIX="$GAROLAN_BUILD/wine" node --import tsx bench/windows/demarrage.ts --fumee
fi
count "bench" "$bench_passed" "$bench_failed" "$bench_failed"

if [ "${#broken[@]}" -gt 0 ]; then say "suites en échec : ${broken[*]}"; fi
echo "$passed passed, $failed failed"
[ "${#broken[@]}" -eq 0 ] && [ "$failed" -eq 0 ]
