#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs the envelope fuzzer. Usage: fuzz/run.sh [seconds] [jobs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
jobs="${2:-1}"
build="$root/build/fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzz_envelope
# Found inputs go to the build folder; the committed seeds stay read-only.
mkdir -p "$build/corpus" "$build/artifacts"
cd "$build"
exec ./fuzz_envelope -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=65536 \
  -artifact_prefix="$build/artifacts/" "$build/corpus" "$root/fuzz/corpus"
