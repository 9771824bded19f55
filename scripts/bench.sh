#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark executable, printing their figures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" release
cd "$root/build/release"
status=0
for b in $(find bench -type f -executable -name 'bench_*' | sort); do
  echo "== $b"
  "$b" --benchmark_counters_tabular=true "$@" || status=1
done
exit $status
