#!/usr/bin/env bash
# The server past one process: wrk through HAProxy (scripts/server-cluster.sh) against 1, 2 and 4
# server processes on PostgreSQL and one process on SQLite, in the same run. For each: requests/s
# and p99 of the read (GET /operate/wechat_user) and the write mix (plant, harvest, sell,
# heartbeat), 64 keep-alive connections over TLS passed through the balancer.
# Usage: bench/server/cluster.sh [SECONDS per round, default 5]   (BUILD_DIR overrides build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-5}"
. "$root/bench/server/common.sh"
work="$(mktemp -d "${BENCH_TMP:-$root/build}/cluster-bench-XXXXXX")"
chmod 711 "$work"  # the unprivileged PostgreSQL passes through to its data folder
cluster=""
cleanup() {
  if [ -n "$cluster" ]; then kill -TERM "$cluster" 2>/dev/null || true; wait "$cluster" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
ripe_tables "$work/data"

rate() {  # script url round -> "requests/s p99"
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$1" "$2" -- 4 "$3" > "$work/out.txt"
  wrk_ok "$work/out.txt" "$var"/cluster/server*.log
  echo "$(awk '/Requests\/sec/ {printf "%.0f", $2}' "$work/out.txt") $(awk '$1=="99%" {print $2}' "$work/out.txt")"
}

printf '%-28s %12s %10s %12s %10s\n' "wrk -t4 -c64, ${seconds}s, balancer" "read req/s" "read p99" "write req/s" "write p99"
for setup in "postgresql 1" "postgresql 2" "postgresql 4" "sqlite 1"; do
  read -r kind n <<<"$setup"
  var="$work/var-$kind-$n"
  mkdir -p "$var"
  flags=(-n "$n" --port 0 --var "$var" --build "$build" --data "$work/data")
  [ "$kind" = sqlite ] && flags+=(--sqlite)
  "$root/scripts/server-cluster.sh" "${flags[@]}" > "$work/cluster.log" 2>&1 &
  cluster=$!
  for _ in $(seq 600); do [ -f "$var/cluster/ready" ] && break; kill -0 "$cluster" 2>/dev/null || break; sleep 0.1; done
  [ -f "$var/cluster/ready" ] || { echo "the cluster did not start:" >&2; cat "$work/cluster.log" >&2; exit 1; }
  port="$(cat "$var/cluster/port")"
  "$build/bench/server/server_bench_tool" seed "$port" "$var/server-cert.pem" "$var/sdk-token.key" 1000 1 \
    "$work/read.lua" "$work/write.lua"
  read -r rr rp < <(rate "$work/read.lua" "https://127.0.0.1:$port/operate/wechat_user" 0)
  read -r wr wp < <(rate "$work/write.lua" "https://127.0.0.1:$port/operate/land/gain_crop" 0)
  printf '%-28s %12s %10s %12s %10s\n' "$kind, $n process(es)" "$rr" "$rp" "$wr" "$wp"
  kill -TERM "$cluster"; wait "$cluster" || true; cluster=""
done
