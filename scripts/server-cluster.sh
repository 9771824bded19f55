#!/usr/bin/env bash
# The game server as a studio runs it past one machine, all on loopback: a local PostgreSQL (data in
# var/postgres), N server processes on it and HAProxy in front, listening where the game looks by
# default (https://127.0.0.1:8443). Runs in the foreground; Ctrl-C or SIGTERM stops everything.
#
#   scripts/server-cluster.sh [-n N] [--port P] [--dev] [--sqlite] [--var DIR] [--build DIR] [--data DIR]
#
# -n N        server processes (default 3)
# --port P    the balancer's port (default 8443; 0 picks a free one); written to VAR/cluster/port
# --dev       the servers' development endpoints (clock, reset, grant)
# --sqlite    the servers share the SQLite file VAR/homestead.db instead (one process is what it is for)
# --var DIR   state folder instead of var/ (certificate, key, secret, database)
# --build DIR the build whose homestead-server runs (default build/dev, built when missing)
# --data DIR  configuration tables instead of server/data
#
# TLS passes through the balancer (TCP mode): each server keeps its certificate and the game's
# connection is encrypted end to end; HAProxy only spreads connections (least connections first)
# and checks each server's GET /healthz over TLS every second, taking a failed one out of turn.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
count=3; port=8443; dev=(); sqlite=0; var="$root/var"; build="$root/build/dev"; data="$root/server/data"
while [ $# -gt 0 ]; do
  case "$1" in
    -n) count="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --dev) dev=(--dev); shift ;;
    --sqlite) sqlite=1; shift ;;
    --var) var="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --data) data="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "server-cluster: unknown argument $1 (--help lists them)" >&2; exit 2 ;;
  esac
done
[[ "$count" =~ ^[1-9][0-9]*$ ]] || { echo "server-cluster: -n needs a positive number" >&2; exit 2; }
command -v haproxy >/dev/null || "$root/scripts/setup.sh"
[ -x "$build/server/homestead-server" ] || "$root/scripts/build.sh" "$(basename "$build")" homestead-server >/dev/null
HOMESTEAD_VAR="$var" "$root/scripts/local-setup.sh"
var="$(cd "$var" && pwd)"
run="$var/cluster"
rm -rf "$run"; mkdir -p "$run"

pids=()
stopping=0
cleanup() {
  [ "$stopping" = 1 ] && return; stopping=1
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [ "$sqlite" = 1 ] || "$root/scripts/postgres.sh" stop "$var/postgres"
  rm -f "$run/ready"
}
trap cleanup EXIT
trap 'exit 0' INT TERM

store=()
if [ "$sqlite" = 0 ]; then
  url="$("$root/scripts/postgres.sh" start "$var/postgres")"
  export PGPASSFILE="$var/postgres/pgpass"
  # 16 connections per server process, well inside the database's 300.
  store=(--store "$url" --store-pool 16)
  echo "server-cluster: PostgreSQL at ${url%%\?*}"
fi

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_file() { for _ in $(seq 400); do [ -s "$1" ] && return 0; sleep 0.05; done; echo "server-cluster: no $1" >&2; return 1; }

backends=""
for i in $(seq "$count"); do
  "$build/server/homestead-server" --port 0 --port-file "$run/server$i.port" --db "$var/homestead.db" \
    --cert "$var/server-cert.pem" --key "$var/server-key.pem" --token-secret "$var/sdk-token.key" \
    --data "$data" "${store[@]}" "${dev[@]}" --quiet 2>"$run/server$i.log" &
  pids+=($!)
done
for i in $(seq "$count"); do
  wait_file "$run/server$i.port" || { cat "$run/server$i.log" >&2; exit 1; }
  backends+="  server s$i 127.0.0.1:$(cat "$run/server$i.port") check check-ssl verify required ca-file $var/server-cert.pem"$'\n'
done

[ "$port" = 0 ] && port="$(free_port)"
cat > "$run/haproxy.cfg" <<CFG
global
  maxconn 4000
  nbthread 4
  log stderr format short local0 notice

defaults
  mode tcp
  log global
  timeout connect 5s
  timeout client 60s
  timeout server 60s

frontend game
  bind 127.0.0.1:$port
  default_backend servers

backend servers
  balance leastconn
  option httpchk GET /healthz
  http-check expect string ok
  default-server inter 1s fall 2 rise 1
$backends
CFG
haproxy -c -q -f "$run/haproxy.cfg"
haproxy -db -f "$run/haproxy.cfg" 2>"$run/haproxy.log" &
balancer=$!
pids+=($!)
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done
echo "$port" > "$run/port"
touch "$run/ready"
echo "server-cluster: $count server process(es) behind HAProxy at https://127.0.0.1:$port (logs in $run); Ctrl-C stops all"
# A server process that dies is taken out of turn by the health check; the cluster lasts as long as
# the balancer.
wait "$balancer" || true
echo "server-cluster: the balancer ended; stopping" >&2
