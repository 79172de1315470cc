#!/usr/bin/env bash
# Installs what is missing, builds the game (only the game: not the tests or benchmarks) with the
# release preset and starts it. Without a display the game runs its headless demo instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
cmake --preset release >/dev/null
if [[ -x build/release/app/candyshop ]]; then
  echo "play: building what changed since the last build"
else
  echo "play: building the game for the first time (a few minutes on a small machine; later builds only redo what changed)"
fi
# One line of progress instead of every compiler line; anything else the build says (an error)
# is shown as it comes.
cmake --build --preset release --target candyshop | awk '
  /^\[[0-9]+\/[0-9]+\] / { split(substr($1, 2), n, "/"); printf "\rplay: %d of %d steps", n[1], n[2]; shown = 1; fflush(); next }
  /^ninja: no work to do/ { next }
  { if (shown) { printf "\n"; shown = 0 } print; fflush() }
  END { if (shown) printf "\n" }'
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "play: starting the game in a window; its log goes to ${XDG_DATA_HOME:-$HOME/.local/share}/candyshop/candyshop.log"
fi
exec build/release/app/candyshop "$@"
