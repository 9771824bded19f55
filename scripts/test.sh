#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Usage: test.sh [preset] [ctest args…]
# Presets: dev (default), debug, asan (address + undefined behaviour), tsan (threads).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-dev}"; shift || true
"$root/scripts/setup.sh"
"$root/scripts/check-format.sh"
"$root/scripts/build.sh" "$preset"
cd "$root/build/$preset"
jobs="$(nproc)"
log="$root/build/$preset/ctest-last.log"
set +e
ctest --output-on-failure -j "$jobs" --timeout 600 "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# The closing line names how many tests ran and how many failed.
summary="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
echo "== ${preset}: ${summary:-no tests ran}"
exit "$status"
