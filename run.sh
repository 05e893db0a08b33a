#!/usr/bin/env bash
# Builds what changed and starts TALVIK Garolan Pro: the window when a display exists, else
# browser mode on 127.0.0.1 (extra arguments are passed to garolan).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
setup_all
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$GAROLAN_BUILD/garolan" "$@"
fi
say "pas d'affichage graphique : mode navigateur (ouvrez l'adresse ci-dessous dans un navigateur)"
exec "$GAROLAN_BUILD/garolan" --navigateur "$@"
