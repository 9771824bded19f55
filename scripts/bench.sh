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
# Benchmarks driven by a script (e.g. wrk against a server) live in bench/<name>/run.sh.
for s in "$root"/bench/*/run.sh; do
  [ -x "$s" ] || continue
  echo "== $s"
  BUILD_DIR="$root/build/release" "$s" || status=1
done
exit $status
