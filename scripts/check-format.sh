#!/usr/bin/env bash
# Fails, naming the files, when a C++ file is not formatted by .clang-format. Fix with:
#   scripts/check-format.sh --fix
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  mapfile -t files < <(find src tests server host tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null)
fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format -i
  exit 0
fi
bad="$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror 2>&1 | grep -oE '^[^:]+\.(cpp|h):' | sort -u | tr -d ':' || true)"
if [ -n "$bad" ]; then
  echo "check-format: these files are not formatted (scripts/check-format.sh --fix formats them):" >&2
  echo "$bad" >&2
  exit 1
fi
