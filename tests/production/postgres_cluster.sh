# Sourced: a throwaway PostgreSQL cluster in the folder $work, run by an
# unprivileged user and reached only through a Unix socket there.
# cluster_init makes and starts it and sets $registry to its URL;
# cluster_start and cluster_stop start and stop it again.
as_owner=""
pg=""

cluster_stop() {
  [ -n "$pg" ] && $as_owner "$pg/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
}

cluster_start() {
  $as_owner "$pg/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
    -o "-k $work -c listen_addresses=''" start >/dev/null || { cat "$work/server.log" >&2; exit 1; }
}

cluster_init() {
  pg=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$pg/initdb" ] || { echo "the postgresql package is not installed: no initdb" >&2; exit 1; }
  if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root.
    chown postgres "$work"
    as_owner="runuser -u postgres --"
  fi
  (cd "$work" && $as_owner "$pg/initdb" -D "$work/data" -A trust -U zorvane >"$work/initdb.log" 2>&1) ||
    { cat "$work/initdb.log" >&2; exit 1; }
  cluster_start
  registry="postgresql:///postgres?host=$work&user=zorvane"
}
