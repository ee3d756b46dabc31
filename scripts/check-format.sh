#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format (the root .clang-format) makes
# of it, naming each place. Mend with: clang-format -i FILE
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src app tests bench \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
clang-format --dry-run -Werror "${files[@]}"
