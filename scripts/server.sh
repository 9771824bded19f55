#!/usr/bin/env bash
# Builds and starts the local game server in the foreground with the local settings (var/).
# Extra arguments go to homestead-server (e.g. --dev, --port 0 --port-file F); --help lists them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" dev homestead-server >/dev/null
"$root/scripts/local-setup.sh"
cd "$root"
exec "$root/build/dev/server/homestead-server" \
  --db var/homestead.db --cert var/server-cert.pem --key var/server-key.pem \
  --token-secret var/sdk-token.key --data server/data "$@"
