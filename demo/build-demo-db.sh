#!/usr/bin/env bash
# Builds the embedded demo management database.
#
#   demo/build-demo-db.sh OUT.db
#
# Uses the built report server library ($BUILD_DIR, default build/), which
# makes the tables of the record families from their descriptions, runs
# demo/schema/*.sql and demo/seed/*.sql in name order and loads the SQLite
# bodies of db/sqlite/ (see demo/README.md).  Build the project first
# (scripts/build.sh).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT.db" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
lib="$build/libreportserver.so"
if [ ! -f "$lib" ]; then
  echo "$0: $lib not found; build the project first (scripts/build.sh)" >&2
  exit 1
fi

out=$1
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac

python3 - "$lib" "$out" "$here" <<'EOF'
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
rc = lib.RptBuildDemoDatabase(sys.argv[2].encode(), sys.argv[3].encode())
if rc != 0:
    sys.stderr.write("building the demo database failed (code %d); see the process log\n" % rc)
    sys.exit(1)
print("demo database written to " + sys.argv[2])
EOF
