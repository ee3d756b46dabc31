#!/usr/bin/env bash
# Installs what is missing, checks the format (scripts/check-format.sh), builds the sanitizer preset
# and runs every test headless, then runs each fuzz target briefly (scripts/fuzz.sh). Arguments go to
# ctest and run only its tests, for example
# ./test.sh -L unit, ./test.sh -R DesktopProgram or ./test.sh -L soak. The soak tests (an hour of play
# on a few seeds) run only when asked for by label or name.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
scripts/check-format.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset asan >/dev/null
cmake --build --preset asan

args=("$@")
selected=0
for a in "$@"; do
  case "$a" in
    -L* | --label-regex* | -R* | --tests-regex*) selected=1 ;;
  esac
done
[ $selected -eq 1 ] || args+=(-LE soak)
ctest --preset asan "${args[@]}"
if [ $# -eq 0 ]; then
  scripts/fuzz.sh 15
fi
