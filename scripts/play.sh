#!/usr/bin/env bash
# Installs what is missing, builds, starts the local game server and opens the game window.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" dev
exec "$root/build/dev/src/app/homestead" "$@"
