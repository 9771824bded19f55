#!/usr/bin/env bash
# Installs what is missing, builds, makes the local data (certificate, token secret), starts the local
# game server unless one is running, and opens the game window. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" dev homestead homestead-server hs_host_jar
"$root/scripts/local-setup.sh"
cd "$root"
# The game starts the server itself when nothing answers on its port; it stops it again on exit.
exec "$root/build/dev/src/app/homestead" "$@"
