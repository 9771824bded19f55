#!/usr/bin/env bash
# Creates the local development data under var/ once: a self-signed certificate for localhost and
# 127.0.0.1 (the client trusts it through its CA setting), its key, and the SDK login-token secret.
# Safe to run again: nothing that exists is replaced.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
var="${HOMESTEAD_VAR:-$root/var}"
mkdir -p "$var"
# Others may pass through (the local PostgreSQL runs unprivileged in var/postgres) but not list;
# every file here is the owner's alone.
chmod 711 "$var"
umask 077
if [ ! -s "$var/server-cert.pem" ] || [ ! -s "$var/server-key.pem" ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
    -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -keyout "$var/server-key.pem" -out "$var/server-cert.pem" 2>/dev/null
  chmod 644 "$var/server-cert.pem"
  echo "local-setup: made $var/server-cert.pem and its key"
fi
if [ ! -s "$var/sdk-token.key" ]; then
  openssl rand -hex 32 > "$var/sdk-token.key"
  echo "local-setup: made $var/sdk-token.key"
fi
