#!/usr/bin/env bash
# Installs what the build (and, with --tests, the test suites) need, then builds the UI and the
# host incrementally. Idempotent, non-interactive, for root on Debian 12. Sourced by run.sh and
# test.sh; call as: setup_all [--tests]
set -euo pipefail

GAROLAN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GAROLAN_BUILD="${GAROLAN_BUILD:-$GAROLAN_ROOT/build}"

BUILD_PACKAGES=(build-essential cmake pkg-config git ca-certificates libwebkitgtk-6.0-dev
  libgtk-4-dev nlohmann-json3-dev zlib1g-dev libssl-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-roboto-unhinted librsvg2-bin fonts-dejavu-core)
TEST_PACKAGES=(clang-format python3 python3-cryptography qpdf poppler-utils xvfb xauth webkit2gtk-driver chromium xdotool imagemagick dbus-x11
  fonts-dejavu-core procps clang-14 libclang-rt-14-dev zbar-tools g++-mingw-w64-x86-64-posix
  libz-mingw-w64-dev wine64 dbus-daemon nsis desktop-file-utils appstream lintian binutils debootstrap)

# Each line carries the minutes and seconds since the script started.
say() { printf '[garolan %d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }

missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      printf '%s\n' "$package"
  done
}

install_packages() {
  local -a wanted
  mapfile -t wanted < <(missing_packages "$@")
  [ "${#wanted[@]}" -eq 0 ] && return 0
  say "apt-get install ${wanted[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${wanted[@]}" >/dev/null
}

ensure_node() {
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    install_packages nodejs npm
  fi
  local major
  major="$(node -p 'process.versions.node.split(".")[0]')"
  if [ "$major" -lt 20 ]; then
    say "Node.js $major found; the UI build needs Node.js 20 or later" >&2
    return 1
  fi
}

ensure_node_modules() {
  cd "$GAROLAN_ROOT"
  local stamp=node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
    say "npm ci"
    npm ci --no-audit --no-fund --loglevel=error
  fi
}

# Rebuilds dist/ only when a UI source is newer than the last build.
build_ui() {
  cd "$GAROLAN_ROOT"
  if [ -f dist/index.html ] && [ -z "$(find app assets package.json package-lock.json \
      vite.config.ts tsconfig.json -newer dist/index.html -print -quit 2>/dev/null)" ]; then
    return 0
  fi
  say "npm run build"
  npm run build --silent
  touch dist/index.html
}

build_host() {
  local build_type="${GAROLAN_BUILD_TYPE:-RelWithDebInfo}"
  # A configure that failed half-way leaves a cache without a build system: configure again.
  if [ ! -f "$GAROLAN_BUILD/CMakeCache.txt" ] || [ ! -f "$GAROLAN_BUILD/Makefile" ]; then
    cmake -S "$GAROLAN_ROOT" -B "$GAROLAN_BUILD" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
  fi
  say "cmake --build"
  if ! cmake --build "$GAROLAN_BUILD" -j"$(nproc)" >"$GAROLAN_BUILD/build.log" 2>&1; then
    tail -n 80 "$GAROLAN_BUILD/build.log" >&2
    return 1
  fi
}

setup_all() {
  install_packages "${BUILD_PACKAGES[@]}"
  if [ "${1:-}" = "--tests" ]; then install_packages "${TEST_PACKAGES[@]}"; fi
  ensure_node
  ensure_node_modules
  build_ui
  build_host
}
