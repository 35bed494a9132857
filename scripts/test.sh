#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway MariaDB server and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh
dbdir=$(mktemp -d /tmp/tokora-testdb.XXXXXX)
cleanup() { "$root/scripts/testdb.sh" stop "$dbdir"; rm -rf "$dbdir"; }
trap cleanup EXIT
read -r port _ < <("$root/scripts/testdb.sh" start "$dbdir")
echo "Server uji MariaDB di port $port"
export TOKORA_TEST_HOST=127.0.0.1 TOKORA_TEST_PORT=$port TOKORA_TEST_USER=root
export TOKORA_TEST_PASSWORD=${TOKORA_TEST_PASSWORD:-tokora-test}
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
