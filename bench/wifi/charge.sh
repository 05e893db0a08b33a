#!/usr/bin/env bash
# Load on the Wi-Fi server (headless garolan) with wrk, beside a private nginx serving the same
# response bytes: once with keep-alive (what wrk does by default) and once with one request per
# connection, which is how our server always answers. Then the server under hostile clients: info
# while one phone reads a large snapshot at 1 KB/s, info under slowloris, and mutations answered
# after the state file is written (group commit) beside the former answer-before-write mode.
# While it runs, a stand-in for the main device takes the mutations and republishes every 2 s, as
# the real one does. Prints figures; never fails on a time.
#
#   bash bench/wifi/charge.sh
#   DUREE=5s CONNEXIONS="1 10" bash bench/wifi/charge.sh
#
# DUREE: length of each wrk run (10s). CONNEXIONS: concurrent connections (1 10 50).
# GAROLAN: host binary (build/garolan); an older build can be measured the same way.
# SLOWLORIS: connections of the slowloris scenario (1000). DESCRIPTEURS: soft limit of open files
# garolan starts with (1024, a desktop session's usual value). GARDER=1 keeps the work folder.
set -euo pipefail

ICI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RACINE="$(cd "$ICI/../.." && pwd)"
# --fumee: one short run per scenario on small snapshots, so ./test.sh sees the bench still works.
if [ "${1:-}" = "--fumee" ]; then
  DUREE=1s CONNEXIONS=1 PETIT=50 GRAND=100 SLOWLORIS=50 INSTALLATION=0.3
fi
DUREE="${DUREE:-10s}"
CONNEXIONS="${CONNEXIONS:-1 10 50}"
# Records in the two snapshots measured.
PETIT="${PETIT:-1000}"
GRAND="${GRAND:-10000}"
SLOWLORIS="${SLOWLORIS:-1000}"
# Seconds a hostile client is given to settle in before a measure.
INSTALLATION="${INSTALLATION:-2}"
DESCRIPTEURS="${DESCRIPTEURS:-1024}"
GAROLAN="${GAROLAN:-$RACINE/build/garolan}"
OUTIL=(python3 "$ICI/outil.py")

echo_err() { printf '%s\n' "$*" >&2; }
echec() { echo_err "charge.sh : $*"; exit 1; }

# --- tools -------------------------------------------------------------------------------------

installer_outils() {
  command -v wrk >/dev/null && { command -v nginx >/dev/null || [ -x /usr/sbin/nginx ]; } && return 0
  [ "$(id -u)" = 0 ] || echec "wrk et nginx manquent ; il faut root pour les installer avec apt-get"
  # The package would otherwise start the system nginx service on port 80: only a private one
  # is wanted here.
  local garde=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
    chmod 755 /usr/sbin/policy-rc.d
    garde=/usr/sbin/policy-rc.d
  fi
  local ok=0
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends wrk nginx >/dev/null ||
    { apt-get update -qq && apt-get install -y --no-install-recommends wrk nginx >/dev/null; } ||
    ok=$?
  [ -n "$garde" ] && rm -f "$garde"
  [ "$ok" = 0 ] || echec "installation de wrk et nginx impossible"
}

installer_outils
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"
command -v curl >/dev/null || echec "curl manque"

if [ ! -x "$GAROLAN" ]; then
  echo_err "build/garolan absent : construction…"
  cmake --build "$RACINE/build" -j2 >/dev/null || echec "construction de garolan impossible"
fi

# --- work folder and cleanup -------------------------------------------------------------------

TRAVAIL="$(mktemp -d /tmp/banc-wifi.XXXXXX)"
# nginx workers drop root and must still read the reference files.
chmod 755 "$TRAVAIL"
GAROLAN_PID=""
NGINX_PID=""
MAITRE_PID=""
HOSTILE_PID=""

arreter_hostile() {
  if [ -n "$HOSTILE_PID" ]; then
    kill "$HOSTILE_PID" 2>/dev/null || true
    wait "$HOSTILE_PID" 2>/dev/null || true
    HOSTILE_PID=""
  fi
}

arreter_garolan() {
  arreter_hostile
  if [ -n "$MAITRE_PID" ]; then
    kill "$MAITRE_PID" 2>/dev/null || true
    wait "$MAITRE_PID" 2>/dev/null || true
    MAITRE_PID=""
  fi
  exec 3>&-
  if [ -n "$GAROLAN_PID" ]; then
    kill "$GAROLAN_PID" 2>/dev/null || true
    wait "$GAROLAN_PID" 2>/dev/null || true
    GAROLAN_PID=""
  fi
}

PRINCIPAL="$BASHPID"
nettoyer() {
  # Only the script's own shell cleans up, never a subshell leaving early.
  [ "$BASHPID" = "$PRINCIPAL" ] || return 0
  arreter_garolan
  if [ -n "$NGINX_PID" ]; then
    kill -QUIT "$NGINX_PID" 2>/dev/null || true
    wait "$NGINX_PID" 2>/dev/null || true
    NGINX_PID=""
  fi
  if [ "${GARDER:-0}" = 1 ]; then echo_err "dossier de travail gardé : $TRAVAIL"
  else rm -rf "$TRAVAIL"; fi
}
trap nettoyer EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A copy: a rebuild of build/garolan during the run must not swap the program between scenarios.
cp "$GAROLAN" "$TRAVAIL/garolan"
GAROLAN="$TRAVAIL/garolan"

# --- private nginx -----------------------------------------------------------------------------

NGINX_KA_PORT="$("${OUTIL[@]}" port)"
NGINX_CLOSE_PORT="$("${OUTIL[@]}" port)"
while [ "$NGINX_CLOSE_PORT" = "$NGINX_KA_PORT" ]; do NGINX_CLOSE_PORT="$("${OUTIL[@]}" port)"; done
NGX="$TRAVAIL/nginx"
mkdir -p "$NGX/conf" "$NGX/html" "$NGX/logs" "$NGX/tmp"

emplacements_nginx() {
  # Same paths as ours; the two snapshot sizes are told apart by ?fiches=.
  cat <<EOF
    location = /api/wifi/info { try_files /info.json =404; }
    location = /api/wifi/snapshot { try_files /snapshot-\$arg_fiches.json =404; }
    location = /api/wifi/mutate { return 200 '{"ok":true}'; }
EOF
}

cat >"$NGX/conf/nginx.conf" <<EOF
worker_processes auto;
daemon off;
pid $NGX/nginx.pid;
error_log $NGX/logs/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  server_tokens off;
  sendfile on;
  tcp_nopush on;
  etag off;
  types { }
  default_type application/json;
  charset utf-8;
  charset_types application/json;
  client_body_temp_path $NGX/tmp/body;
  proxy_temp_path $NGX/tmp/proxy;
  fastcgi_temp_path $NGX/tmp/fastcgi;
  uwsgi_temp_path $NGX/tmp/uwsgi;
  scgi_temp_path $NGX/tmp/scgi;
  root $NGX/html;
  add_header Cache-Control no-store always;
  server {
    listen 127.0.0.1:$NGINX_KA_PORT;
$(emplacements_nginx)
  }
  server {
    listen 127.0.0.1:$NGINX_CLOSE_PORT;
    keepalive_timeout 0;
$(emplacements_nginx)
  }
}
EOF

"$NGINX" -e "$NGX/logs/error.log" -p "$NGX" -c "$NGX/conf/nginx.conf" -t -q ||
  echec "configuration nginx refusée"
"$NGINX" -e "$NGX/logs/error.log" -p "$NGX" -c "$NGX/conf/nginx.conf" &
NGINX_PID=$!
attendre_port() {
  local port="$1" essai
  for essai in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && return 0
    sleep 0.1
  done
  return 1
}
attendre_port "$NGINX_KA_PORT" && attendre_port "$NGINX_CLOSE_PORT" ||
  { cat "$NGX/logs/error.log" >&2 || true; echec "nginx n'a pas démarré"; }

# --- garolan -----------------------------------------------------------------------------------

PORT=""
# demarrer_garolan RECORDS [ENV=VALUE...]: the headless server on a snapshot of that size, its
# standard input a pipe on which the main device's stand-in sends "tirer_mutations_wifi" and a
# publication every 2 s (an older build that reads no commands simply ignores them).
demarrer_garolan() {
  local fiches="$1" essai
  shift
  local instantane="$TRAVAIL/instantane-$fiches.json"
  local etat="$TRAVAIL/etat-$fiches-$RANDOM"
  local commandes="$TRAVAIL/commandes-$RANDOM"
  mkdir -p "$etat"
  mkfifo "$commandes"
  [ -f "$instantane" ] || "${OUTIL[@]}" instantane "$fiches" "$instantane"
  (
    ulimit -Sn "$DESCRIPTEURS"
    exec env "$@" "$GAROLAN" --serveur-wifi "$instantane" --port "$("${OUTIL[@]}" port)" \
      --etat "$etat"
  ) <"$commandes" >"$TRAVAIL/garolan-$fiches.out" 2>"$TRAVAIL/garolan-$fiches.err" &
  GAROLAN_PID=$!
  exec 3>"$commandes"
  PORT=""
  for essai in $(seq 100); do
    # The status line; one Python start to read it, not one per try.
    if grep -q '"port":' "$TRAVAIL/garolan-$fiches.out" 2>/dev/null; then
      PORT="$("${OUTIL[@]}" champ "$TRAVAIL/garolan-$fiches.out" port)"
      break
    fi
    kill -0 "$GAROLAN_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$PORT" ]; then
    cat "$TRAVAIL/garolan-$fiches.err" >&2 || true
    echec "le serveur Wi-Fi n'a pas démarré ($fiches fiches)"
  fi
  (
    # The pause runs apart, so that a stop does not wait for it to end.
    trap 'kill "$pause" 2>/dev/null; exit 0' TERM
    while true; do
      sleep 2 &
      pause=$!
      wait "$pause"
      printf '%s\n' tirer_mutations_wifi 'maj_snapshot_wifi {"snapshotJson":"{}"}' >&3 || exit 0
    done
  ) &
  MAITRE_PID=$!
  echo_err "garolan : $fiches fiches, port $PORT ($(du -h "$instantane" | cut -f1) d'instantané)"
}

JETON=""
PIN="$("${OUTIL[@]}" pin)"
connexion() {
  local pin="$PIN" reponse
  reponse="$TRAVAIL/connexion.json"
  curl -sS --max-time 60 --fail-with-body -o "$reponse" -X POST -H 'Content-Type: application/json' \
    -d "{\"identifiant\":\"ali\",\"pin_hash_hex\":\"$pin\"}" \
    "http://127.0.0.1:$PORT/api/wifi/login" || { cat "$reponse" >&2; echec "connexion refusée"; }
  JETON="$("${OUTIL[@]}" champ "$reponse" token)"
  [ -n "$JETON" ] || echec "pas de jeton dans la réponse de connexion"
}

# The reference file is exactly the body garolan answers, fetched just before its scenario.
copier_reponse() {
  local chemin="$1" fichier="$2"
  curl -sS --max-time 60 --fail-with-body -H "Authorization: Bearer $JETON" -o "$NGX/html/$fichier" \
    "http://127.0.0.1:$PORT$chemin" || echec "réponse de référence $chemin indisponible"
  chmod 644 "$NGX/html/$fichier"
  # Reject a file nginx would serve differently: its size on disk is what it sends.
  local chez_nginx
  chez_nginx="$(curl -sS -o /dev/null -w '%{size_download}' \
    "http://127.0.0.1:$NGINX_KA_PORT$chemin${3:-}")"
  [ "$chez_nginx" = "$(stat -c %s "$NGX/html/$fichier")" ] ||
    echec "nginx ne sert pas la même réponse pour $chemin ($chez_nginx octets)"
}

# --- wrk ---------------------------------------------------------------------------------------

RESULTATS="$TRAVAIL/resultats.tsv"
: >"$RESULTATS"
TOUR=0

mesurer() {
  local scenario="$1" connexions="$2" cible="$3" url="$4" script="$5"
  local fils=$((connexions < 2 ? connexions : 2))
  TOUR=$((TOUR + 1))
  local brut="$TRAVAIL/wrk-$TOUR.txt"
  # A long timeout keeps slow answers in the latency figures instead of dropping them.
  JETON="$JETON" TOUR="$TOUR" FICHES="${FICHES:-1000}" \
    wrk -t"$fils" -c"$connexions" -d"$DUREE" --timeout 10s --latency -s "$ICI/$script" "$url" \
    >"$brut" 2>&1 || true
  local ligne
  ligne="$(sed -n 's/^RESULTAT //p' "$brut" | tail -n 1)"
  printf '%s\t%s\t%s\t%s\n' "$scenario" "$connexions" "$cible" "$ligne" >>"$RESULTATS"
  if [ -z "$ligne" ]; then
    echo_err "  $cible : wrk n'a pas rendu de résultat"
    sed 's/^/    /' "$brut" >&2
    return
  fi
  python3 - "$cible" "$ligne" "$brut" <<'EOF' >&2
import json, sys
cible, data, brut = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3]
erreurs = {k: v for k, v in data["erreurs"].items() if v}
print(f"  {cible:<12} {data['req_s']:>10.0f} req/s   p99 {data['p99_ms']:8.2f} ms"
      + (f"   ERREURS {erreurs}" if erreurs else ""))
if erreurs:
    with open(brut, encoding="utf-8") as f:
        print("".join("    " + l for l in f), end="")
EOF
}

# A scenario measured on garolan alone (nothing to compare it with on nginx), with the token of
# the last login: a hostile client may hold up a login on an older build.
scenario_seul() {
  local nom="$1" chemin="$2" script="$3" c
  for c in $CONNEXIONS; do
    echo_err "$nom, $c connexion(s)"
    mesurer "$nom" "$c" garolan "http://127.0.0.1:$PORT$chemin" "$script"
  done
}

# One scenario: ours, then nginx with keep-alive, then nginx closing after each answer.
scenario() {
  local nom="$1" chemin="$2" requete_nginx="$3" script="$4" c
  connexion
  for c in $CONNEXIONS; do
    echo_err "$nom, $c connexion(s)"
    mesurer "$nom" "$c" garolan "http://127.0.0.1:$PORT$chemin" "$script"
    mesurer "$nom" "$c" nginx_ka "http://127.0.0.1:$NGINX_KA_PORT$chemin$requete_nginx" "$script"
    mesurer "$nom" "$c" nginx_close \
      "http://127.0.0.1:$NGINX_CLOSE_PORT$chemin$requete_nginx" "$script"
  done
}

# wrk, nginx and garolan share these cores: anything else running (a build, tests) skews every
# figure, so the cores' use by others is sampled before and after the runs.
COEURS="$(nproc)"
OCCUPATION_AVANT="$("${OUTIL[@]}" occupation)"
echo_err "wrk $DUREE par mesure, connexions : $CONNEXIONS ; $COEURS cœurs, occupés à" \
  "$OCCUPATION_AVANT % avant les mesures"
[ "$OCCUPATION_AVANT" -lt 25 ] ||
  echo_err "attention : la machine travaille déjà à autre chose, chiffres peu fiables"

demarrer_garolan "$PETIT"
connexion
copier_reponse /api/wifi/info info.json
copier_reponse /api/wifi/snapshot "snapshot-$PETIT.json" "?fiches=$PETIT"
scenario "info" /api/wifi/info "" lecture.lua
scenario "snapshot $PETIT" /api/wifi/snapshot "?fiches=$PETIT" lecture.lua
# Info while SLOWLORIS connections each drip one byte of a head that never ends, every 4 s.
connexion
"${OUTIL[@]}" slowloris "$PORT" "$SLOWLORIS" 4 &
HOSTILE_PID=$!
sleep "$INSTALLATION"
scenario_seul "info, slowloris $SLOWLORIS" /api/wifi/info lecture.lua
arreter_hostile
arreter_garolan

demarrer_garolan "$GRAND"
connexion
copier_reponse /api/wifi/snapshot "snapshot-$GRAND.json" "?fiches=$GRAND"
scenario "snapshot $GRAND" /api/wifi/snapshot "?fiches=$GRAND" lecture.lua
# Info while one phone reads the large snapshot at 1 KB/s.
connexion
"${OUTIL[@]}" lecteur-lent "$PORT" "$JETON" 1024 &
HOSTILE_PID=$!
sleep "$INSTALLATION"
scenario_seul "info, lecteur lent" /api/wifi/info lecture.lua
arreter_hostile
# Half the upserts create records, so the table grows past its size during these runs. Each is
# answered once the state file holding it is written.
FICHES="$GRAND" scenario "mutate ($GRAND)" /api/wifi/mutate "" mutation.lua
arreter_garolan

# The same mutations answered before the state file is written, as the server once did.
demarrer_garolan "$GRAND" GAROLAN_BANC_ECRITURE_DIFFEREE=1
connexion
FICHES="$GRAND" scenario_seul "mutate ($GRAND), écriture différée" /api/wifi/mutate mutation.lua
arreter_garolan

OCCUPATION_APRES="$("${OUTIL[@]}" occupation)"
"${OUTIL[@]}" tableau "$RESULTATS"
echo
echo "wrk $DUREE par mesure, $COEURS cœurs ; occupés par d'autres programmes : $OCCUPATION_AVANT %" \
  "avant, $OCCUPATION_APRES % après$([ "$OCCUPATION_APRES" -lt 25 ] || echo ' (chiffres peu fiables)')"
