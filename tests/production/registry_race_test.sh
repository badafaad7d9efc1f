#!/bin/sh
# Two stations race for serials and MACs in one registry, each in its own
# process: every board gets its own, none is skipped. On PostgreSQL, a
# throwaway cluster in a temporary folder, run by an unprivileged user and
# reached only through a Unix socket there; it is then stopped under a station
# in the middle of its run, which must stop rather than go on unrecorded.
# Usage: registry_race_test.sh sqlite|postgresql RACER
set -eu
backend=$1
racer=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
boards=300
work=$(mktemp -d)
. "$(dirname "$0")/postgres_cluster.sh"
cleanup() {
  cluster_stop
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ "$backend" = sqlite ]; then
  registry="$work/production.sqlite"
else
  cluster_init
fi

"$racer" race "$registry" jig-1 $boards &
first=$!
"$racer" race "$registry" jig-2 $boards &
second=$!
status=0
wait $first || status=1
wait $second || status=1
[ $status -eq 0 ] || { echo "a station failed" >&2; exit 1; }
"$racer" check "$registry" $((2 * boards))

[ "$backend" = postgresql ] || exit 0
# The server goes away under a running station: it stops with the reason.
"$racer" race "$registry" jig-3 1000000 2>"$work/lost.txt" &
third=$!
sleep 1
cluster_stop
if wait $third; then echo "the station went on without its registry" >&2; exit 1; fi
grep -q -e "Lost the registry" -e "Could not reach the registry" "$work/lost.txt" || { cat "$work/lost.txt" >&2; exit 1; }
# Nothing it took is handed out again once the server is back.
cluster_start
"$racer" race "$registry" jig-1 1
echo "registry race on $backend: passed"
