#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Usage: test.sh [preset]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-dev}"
"$root/scripts/build.sh" "$preset"
cd "$root/build/$preset"
jobs="$(nproc)"
ctest --output-on-failure -j "$jobs" --timeout 600
