#!/usr/bin/env bash
# A local PostgreSQL server for the game server: its own data folder, loopback TCP only, started as
# an unprivileged user when run as root (PostgreSQL refuses root).
#
#   scripts/postgres.sh start DIR [--for-tests]   prints the connection URL, also written to DIR/url
#   scripts/postgres.sh stop DIR
#
# DIR/pgpass holds the generated password for PGPASSFILE (nothing is built in). --for-tests trades
# durability for speed (no fsync; the data is thrown away) and keeps the data folder under /tmp.
# When the PostgreSQL server binaries are not installed, DIR/missing says so and the exit code is 3
# (0 with --for-tests: the tests read DIR/missing and skip).
set -euo pipefail
action="${1:-}"; dir="${2:-}"; mode="${3:-}"
[ -n "$action" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [--for-tests]" >&2; exit 2; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

bindir=""
for d in "$(pg_config --bindir 2>/dev/null || true)" $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -n "$d" ] && [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && [ -x "$d/postgres" ]; then bindir="$d"; break; fi
done

as_owner() {  # runs a command as the user that owns the data folder
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

data_dir() { cat "$dir/datadir" 2>/dev/null || true; }

stop() {
  local data; data="$(data_dir)"
  if [ -n "$data" ] && [ -f "$data/postmaster.pid" ] && [ -n "$bindir" ]; then
    as_owner "$bindir/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  if [ -n "$data" ] && [ "$(cat "$dir/mode" 2>/dev/null)" = "--for-tests" ]; then rm -rf "$data" "$data.log"; fi
}

case "$action" in
  stop)
    stop
    exit 0
    ;;
  start) ;;
  *) echo "unknown action $action" >&2; exit 2 ;;
esac

rm -f "$dir/missing" "$dir/url"
if [ -z "$bindir" ]; then
  echo "PostgreSQL server binaries (initdb, pg_ctl, postgres) not installed: scripts/setup.sh installs them" \
    | tee "$dir/missing" >&2
  [ "$mode" = "--for-tests" ] && exit 0  # the tests then skip, saying so
  exit 3
fi
stop  # a server left running by an earlier run of this folder

if [ "$mode" = "--for-tests" ]; then
  data="$(mktemp -d /tmp/homestead-pg-XXXXXX)"
else
  data="$dir/data"
fi
echo "$data" > "$dir/datadir"
echo "$mode" > "$dir/mode"
if [ "$(id -u)" -eq 0 ]; then
  chown nobody: "$data" 2>/dev/null || { mkdir -p "$data"; chown nobody: "$data"; }
  runuser -u nobody -- test -r "$data" -a -x "$data" || {
    echo "the unprivileged user nobody cannot reach $data (a parent folder closed to others?)" >&2; exit 1; }
fi
chmod 700 "$data"

if [ ! -f "$data/PG_VERSION" ]; then
  umask 077
  [ -f "$dir/password" ] || openssl rand -hex 24 > "$dir/password"
  pwfile="$(mktemp /tmp/homestead-pgpw-XXXXXX)"
  cp "$dir/password" "$pwfile"
  [ "$(id -u)" -eq 0 ] && chown nobody: "$pwfile"
  as_owner "$bindir/initdb" -D "$data" -U homestead --pwfile="$pwfile" --auth=scram-sha-256 -E UTF8 \
    --locale=C.UTF-8 ${mode:+-N} >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; rm -f "$pwfile"; exit 1; }
  rm -f "$pwfile"
fi

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
opts="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories= -c max_connections=300"
if [ "$mode" = "--for-tests" ]; then
  opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=32MB"
fi
# Written by the server itself, so it lies where its user can reach (DIR may be behind a closed folder).
log="$dir/postgres.log"
if [ "$mode" = "--for-tests" ]; then
  log="$data.log"
  ln -sfn "$log" "$dir/postgres.log"
fi
touch "$log"; [ "$(id -u)" -eq 0 ] && chown nobody: "$log"
as_owner "$bindir/pg_ctl" -D "$data" -l "$log" -w -t 60 -o "$opts" start >/dev/null || { tail -20 "$log" >&2; exit 1; }

umask 077
echo "127.0.0.1:$port:*:homestead:$(cat "$dir/password")" > "$dir/pgpass"
url="postgresql://homestead@127.0.0.1:$port/postgres"
if [ "$mode" != "--for-tests" ]; then
  PGPASSFILE="$dir/pgpass" "$bindir/psql" -qAt "$url" -c "SELECT 1 FROM pg_database WHERE datname = 'homestead'" \
    | grep -q 1 || PGPASSFILE="$dir/pgpass" "$bindir/createdb" -h 127.0.0.1 -p "$port" -U homestead homestead
  url="postgresql://homestead@127.0.0.1:$port/homestead"
fi
echo "$url" > "$dir/url"
echo "$url"
