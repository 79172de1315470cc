#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game.
# Without a display the game runs its headless demo instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/candyshop "$@"
