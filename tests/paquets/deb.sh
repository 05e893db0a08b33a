#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from a configured build folder, its control
# fields and files checked, linted, then installed with apt in a throwaway copy of this system (a
# mount namespace with an overlay on /, so nothing reaches this machine's /usr), where the
# installed program runs, opens its window under Xvfb, writes nothing under /usr, and is removed
# cleanly; then installed again on a minimal Debian made by debootstrap, where apt brings only the
# package's declared dependencies and the program must load and run. Usage: tests/paquets/deb.sh BUILD_DIR. Ends "deb: N passed, N failed".
set -uo pipefail
build=$(realpath "${1:?usage: deb.sh BUILD_DIR}")
root=$(realpath "$(dirname "$0")/../..")
version=$(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$root/product.json")
app_id=$(sed -n 's/.*"packageId": *"\([^"]*\)".*/\1/p' "$root/product.json")
work=$(mktemp -d /tmp/garolan-paquet-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT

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
    sed 's/^/    /' "$work/last.log" | tail -40
  fi
}
finish() {
  echo "deb: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# --- Build
rm -f "$build"/paquets/garolan_*.deb
check "construction du paquet" sh -c "cmake --build '$build' --target garolan garolan_paquet_fichiers -j2 &&
  cd '$build' && cpack -G DEB"
deb=$(ls "$build"/paquets/garolan_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || finish
dpkg-deb -x "$deb" "$work/x"

# --- Control fields and contents
field() { dpkg-deb -f "$deb" "$1"; }
check "nom, version, architecture" test "$(field Package) $(field Version) $(field Architecture)" = \
  "garolan $version $(dpkg --print-architecture)"
# Computed from the program's libraries, not written by hand.
check "dépendances calculées" sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libwebkitgtk-6.0-4' &&
  dpkg-deb -f '$deb' Depends | grep -q 'libgtk-4-1' && dpkg-deb -f '$deb' Depends | grep -q 'libc6 (>='"
expected_files="./usr/bin/garolan
./usr/share/applications/$app_id.desktop
./usr/share/doc/garolan/changelog.gz
./usr/share/doc/garolan/copyright
./usr/share/icons/hicolor/256x256/apps/$app_id.png
./usr/share/icons/hicolor/512x512/apps/$app_id.png
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/metainfo/$app_id.metainfo.xml"
check "fichiers du paquet" diff <(echo "$expected_files") \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 256 512; do
  check "icône ${size}x${size}" test "$(png_size "$work/x/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")" = \
    "${size}x${size}"
done
check "entrée de menu en français" grep -qx 'Categories=Office;Finance;' "$work/x/usr/share/applications/$app_id.desktop"
check "notes de version de $version" grep -q "<release version=\"$version\"" \
  "$work/x/usr/share/metainfo/$app_id.metainfo.xml"

# --- Debian's own validators, each when installed
if command -v lintian >/dev/null; then
  check "lintian sans erreur" lintian --fail-on error --suppress-tags bad-distribution-in-changes-file "$deb"
else
  echo "lintian : non installé, contrôle sauté"
fi
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate" desktop-file-validate "$work/x/usr/share/applications/$app_id.desktop"
else
  echo "desktop-file-validate : non installé (desktop-file-utils), contrôle sauté"
fi
if command -v appstreamcli >/dev/null; then
  check "appstreamcli validate" appstreamcli validate --no-net "$work/x/usr/share/metainfo/$app_id.metainfo.xml"
else
  echo "appstreamcli : non installé (appstream), contrôle sauté"
fi

# --- Installed with apt in a copy of this system: a private mount namespace where / is an overlay
# whose writes go to a tmpfs. apt uses only what is installed here: the package's
# declared dependencies must be satisfied by them (no source list: nothing can be fetched).
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
  echo "installation : il faut être root avec unshare, contrôle sauté"
  finish
fi
cp "$deb" "$work/garolan.deb"
cat >"$work/dedans.sh" <<'INSIDE'
set -eu
report() { echo "$1" >>/resultats; }
apt-get install -y -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=/nulle-part /garolan.deb >/apt-install.log 2>&1 &&
  report "installation=ok" || report "installation=échec"
report "version=$(/usr/bin/garolan --version 2>&1)"
report "menu=$(test -f /usr/share/applications/__APP__.desktop && echo oui)"
find /usr -newer /garolan.deb | sort >/usr-avant
# The installed program opens its window on a data folder of its own.
mkdir -p /home-test
HOME=/home-test XDG_DATA_HOME= NO_AT_BRIDGE=1 GTK_A11Y=none timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  garolan & pid=$!
  for i in $(seq 1 150); do
    if xdotool search --onlyvisible --pid $pid >/dev/null 2>&1; then echo fenetre=ok >>/resultats; break; fi
    sleep 0.2
  done
  kill $pid; wait $pid' >/fenetre.log 2>&1 || true
report "donnees=$(test -d /home-test/.local/share/talvik-garolan-pro && echo oui)"
find /usr -newer /garolan.deb | sort >/usr-apres
report "ecrit-sous-usr=$(comm -13 /usr-avant /usr-apres | tr '\n' ' ')"
apt-get purge -y garolan >/apt-remove.log 2>&1 && report "retrait=ok" || report "retrait=échec"
report "restes=$(ls /usr/bin/garolan /usr/share/applications/__APP__.desktop /usr/share/doc/garolan 2>/dev/null | tr '\n' ' ')"
INSIDE
sed -i "s/__APP__/$app_id/g" "$work/dedans.sh"
mkdir -p "$work/ov"
unshare --mount --propagation private sh -c '
  set -e
  ov=$1
  mount -t tmpfs garolan-paquet "$ov"
  mkdir -p "$ov/haut" "$ov/travail" "$ov/racine"
  mount -t overlay garolan-paquet -o "lowerdir=/,upperdir=$ov/haut,workdir=$ov/travail" "$ov/racine"
  mount --rbind /dev "$ov/racine/dev"
  mount -t proc proc "$ov/racine/proc"
  mount --rbind /sys "$ov/racine/sys"
  mount -t tmpfs tmp "$ov/racine/tmp"
  cp "$2/garolan.deb" "$2/dedans.sh" "$ov/racine/"
  touch -d "1 minute ago" "$ov/racine/garolan.deb"
  : >"$ov/racine/resultats"
  chroot "$ov/racine" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh /dedans.sh ||
    echo "script=échec" >>"$ov/racine/resultats"
  cp "$ov/racine/resultats" "$ov/racine/apt-install.log" "$ov/racine/fenetre.log" "$2/" 2>/dev/null || true
' sh "$work/ov" "$work" >"$work/unshare.log" 2>&1
# No result at all: this machine refused the namespace or the overlay (an unprivileged container).
if [ ! -s "$work/resultats" ]; then
  echo "installation : espace de noms ou overlay refusé ici, contrôle sauté"
  sed 's/^/    /' "$work/unshare.log" | tail -10
  finish
fi
result() { sed -n "s/^$1=//p" "$work/resultats" 2>/dev/null | head -1; }
check "apt-get install ./garolan.deb" test "$(result installation)" = ok
[ "$(result installation)" = ok ] || sed 's/^/    /' "$work/apt-install.log" "$work/unshare.log" 2>/dev/null | tail -20
check "garolan --version installé" test "$(result version)" = "TALVIK Garolan Pro $version"
check "entrée de menu installée" test "$(result menu)" = oui
check "la fenêtre s'ouvre" test "$(result fenetre)" = ok
[ "$(result fenetre)" = ok ] || sed 's/^/    /' "$work/fenetre.log" 2>/dev/null | tail -20
check "données dans le dossier de l'utilisateur" test "$(result donnees)" = oui
check "rien d'écrit sous /usr à l'exécution" test -z "$(result ecrit-sous-usr)"
check "retrait propre" test "$(result retrait) $(result restes)" = "ok "

# --- On a minimal Debian: a root made by debootstrap (minbase) with this machine's sources, where
# apt brings the package's declared dependencies (no recommends) and nothing else; the installed
# program must then load every library it needs and run.
minimal="$work/minimal"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
if ! command -v debootstrap >/dev/null; then
  echo "Debian minimale : debootstrap absent, contrôle sauté"
  finish
fi
if ! timeout 420 debootstrap --variant=minbase "$suite" "$minimal" >"$work/debootstrap.log" 2>&1; then
  echo "Debian minimale : debootstrap n'a pas abouti (miroir injoignable ?), contrôle sauté"
  sed 's/^/    /' "$work/debootstrap.log" | tail -5
  finish
fi
rm -f "$minimal/etc/apt/sources.list"
cp /etc/apt/sources.list.d/*.sources "$minimal/etc/apt/sources.list.d/" 2>/dev/null || true
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$minimal/etc/apt/"
cp /etc/resolv.conf "$minimal/etc/resolv.conf"
cat >"$work/minimal.sh" <<'INSIDE'
set -u
report() { echo "$1" >>/resultats; }
apt-get update -qq >/apt-install.log 2>&1
apt-get install -y --no-install-recommends /garolan.deb >>/apt-install.log 2>&1 &&
  report "installation=ok" || report "installation=échec"
report "version=$(/usr/bin/garolan --version 2>&1)"
report "manquantes=$(ldd /usr/bin/garolan 2>&1 | grep 'not found' | tr -s ' \n' ' ')"
# Then the display server and the window finder, test tools only, to see the window open.
apt-get install -y --no-install-recommends xvfb xauth xdotool >>/apt-install.log 2>&1
mkdir -p /home-test
HOME=/home-test NO_AT_BRIDGE=1 GTK_A11Y=none timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  garolan & pid=$!
  for i in $(seq 1 150); do
    if xdotool search --onlyvisible --pid $pid >/dev/null 2>&1; then echo fenetre=ok >>/resultats; break; fi
    sleep 0.2
  done
  kill $pid; wait $pid' >/fenetre.log 2>&1 || true
apt-get purge -y garolan >/apt-remove.log 2>&1 && report "retrait=ok" || report "retrait=échec"
report "restes=$(ls /usr/bin/garolan /usr/share/applications/__APP__.desktop 2>/dev/null | tr '\n' ' ')"
INSIDE
sed -i "s/__APP__/$app_id/g" "$work/minimal.sh"
rm -f "$work/resultats"
unshare --mount --propagation private sh -c '
  set -e
  r=$1
  # The root a mount point of its own, as the web view sandbox asks.
  mount --bind "$r" "$r"
  mount --rbind /dev "$r/dev"
  mount -t proc proc "$r/proc"
  cp "$2/garolan.deb" "$2/minimal.sh" "$r/"
  : >"$r/resultats"
  timeout 600 chroot "$r" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh /minimal.sh || echo "script=échec" >>"$r/resultats"
  cp "$r/resultats" "$2/"
  cp "$r/apt-install.log" "$r/fenetre.log" "$2/" 2>/dev/null || true
' sh "$minimal" "$work" >"$work/unshare.log" 2>&1
check "installé sur une Debian minimale avec ses seules dépendances" test "$(result installation)" = ok
[ "$(result installation)" = ok ] || sed 's/^/    /' "$work/apt-install.log" "$work/unshare.log" 2>/dev/null | tail -20
check "garolan --version sur la Debian minimale" test "$(result version)" = "TALVIK Garolan Pro $version"
check "aucune bibliothèque manquante" test -z "$(result manquantes)"
check "la fenêtre s'ouvre (Debian minimale)" test "$(result fenetre)" = ok
[ "$(result fenetre)" = ok ] || sed 's/^/    /' "$work/fenetre.log" 2>/dev/null | tail -20
check "retrait propre (Debian minimale)" test "$(result retrait) $(result restes)" = "ok "
finish
