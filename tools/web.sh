#!/usr/bin/env bash
# The game in a browser: installs what is missing (Debian's emscripten, chromium and the source
# packages of the libraries), builds the libraries once into a cache outside the source tree
# (${XDG_CACHE_HOME:-$HOME/.cache}/candyshop-web), builds the game with the web preset and serves
# it on 127.0.0.1, printing the address to open.
#
#   tools/web.sh              build and serve (port 8000, or --port N)
#   tools/web.sh --build      build only
#   tools/web.sh --test       build, then run the browser test (tools/web/browser_test.py)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mode=serve
port=8000
while (($#)); do
  case "$1" in
  --build) mode=build ;;
  --test) mode=test ;;
  --port) port="$2"; shift ;;
  *) echo "usage: tools/web.sh [--build | --test] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

# The desktop build's packages (cmake, ninja, fonts, ...) and the browser's own.
tools/setup.sh
tools/setup.sh tools/web/packages.txt

# apt-get source needs a deb-src entry for the same archive as the binary packages.
src_list=/etc/apt/sources.list.d/candyshop-web-src.sources
if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src_list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/candyshop-web-src.list >/dev/null
  fi
  $sudo apt-get update -qq
fi

tools/web/deps.sh

export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
cmake --preset web >/dev/null
cmake --build --preset web --target candyshop

case "$mode" in
build) echo "The browser build is in build/web/app (serve it with tools/web.sh)." ;;
test)
  # The desktop build's picture of the main menu, when there is one, for the browser's to match.
  out="$(mktemp -d)"
  reference=()
  for desktop in build/dev/app/candyshop build/release/app/candyshop; do
    if [[ -x "$desktop" ]] &&
      "$desktop" --scene 0 --screenshot "$out/desktop_main_menu.png" --after 3 --window 1280x720 \
        --data-dir "$out/desktop-data" >/dev/null 2>&1; then
      reference=(--reference "$out/desktop_main_menu.png")
      break
    fi
  done
  exec /usr/bin/python3 tools/web/browser_test.py build/web/app --out "$out" "${reference[@]}"
  ;;
serve) exec /usr/bin/python3 tools/web/serve.py build/web/app --port "$port" ;;
esac
