#!/bin/sh
# Runs COMMAND with ZORVANE_TEST_POSTGRES set to the URL of a throwaway cluster,
# for the registry tests that need a real server.
# Usage: with_postgres.sh COMMAND [ARGUMENT...]
set -eu
work=$(mktemp -d)
. "$(dirname "$0")/postgres_cluster.sh"
cleanup() {
  cluster_stop
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
cluster_init
ZORVANE_TEST_POSTGRES=$registry "$@"
