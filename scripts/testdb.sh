#!/usr/bin/env bash
# Throwaway MariaDB server for the tests.
#   testdb.sh start DIR   -> prints "PORT PID" and leaves the server running, data in DIR
#   testdb.sh stop DIR    -> stops the server started in DIR
set -euo pipefail
cmd=$1; dir=$(realpath -m "$2")
password=${TOKORA_TEST_PASSWORD:-tokora-test}
case "$cmd" in
start)
  mkdir -p "$dir/tmp" # its temporary tables stay with the server, away from what others clean in /tmp
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  mariadb-install-db --no-defaults --user=root --datadir="$dir/data" --auth-root-authentication-method=socket \
    --skip-test-db --skip-name-resolve >"$dir/install.log" 2>&1
  mariadbd --no-defaults --user=root --datadir="$dir/data" --port="$port" --socket="$dir/mysqld.sock" \
    --bind-address=127.0.0.1 --skip-name-resolve --tmpdir="$dir/tmp" --pid-file="$dir/mysqld.pid" \
    --log-error="$dir/error.log" \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=0 --skip-log-bin \
    --max-connections=500 >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('$password');
CREATE USER 'root'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
CREATE USER 'root'@'::1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'::1' WITH GRANT OPTION;
SQL
  echo "$port $pid"
  ;;
stop)
  if [ -f "$dir/mysqld.pid" ]; then
    pid=$(cat "$dir/mysqld.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  ;;
esac
