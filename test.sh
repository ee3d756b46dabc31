#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer preset and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan "$@"
