#!/usr/bin/env bash
# Installs what is missing, builds the game (only the game: not the tests or benchmarks) with the
# release preset and starts it. Without a display the game runs its headless demo instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target candyshop
exec build/release/app/candyshop "$@"
