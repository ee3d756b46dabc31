#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. Arguments pass through.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quenlow
exec build/release/quenlow "$@"
