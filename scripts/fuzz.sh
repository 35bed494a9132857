#!/usr/bin/env bash
# Builds the libFuzzer target of the ".kwb" backup reader with clang and runs it.
# Usage: scripts/fuzz.sh [seconds=300] [extra libFuzzer options...]
# Corpus and any crash files go to fuzz-out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-300}
shift || true
command -v clang++ >/dev/null && [ -e /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a ] ||
  scripts/deps.sh --with-dev
build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ cmake -S tests/util/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build"
corpus=fuzz-out/corpus
mkdir -p "$corpus" fuzz-out/crashes
# Seed containers: valid ones of one and two members, and the kinds of damage the reader refuses.
python3 - "$corpus" <<'PY'
import struct, sys, zlib, os
out = sys.argv[1]
def member(name, data, size=None):
    return struct.pack('<I', len(name)) + name + struct.pack('<I', len(data) if size is None else size) + zlib.compress(data, 9)
def save(name, data):
    with open(os.path.join(out, 'seed-' + name), 'wb') as f:
        f.write(data)
dump = b"CREATE TABLE barang (kodebarang varchar(20));\r\nINSERT INTO barang VALUES ('A');\r\n" * 20
save('one', struct.pack('<I', 1) + member(b'backupdatabase.sql', dump))
save('two', struct.pack('<I', 2) + member(b'a.sql', b'isi a') + member(b'caf\xe9', b''))
save('dotdot', struct.pack('<I', 1) + member(b'../x', b'x'))
save('size', struct.pack('<I', 1) + member(b'x', b'abc', 10))
save('count', struct.pack('<I', 9) + member(b'x', b'abc'))
PY
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz_kwcontainer" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -artifact_prefix=fuzz-out/crashes/ -print_final_stats=1 "$@" "$corpus"
