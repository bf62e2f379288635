#!/usr/bin/env bash
# Configures (once) and builds everything into build/, or with --sanitize=NAME (thread, address,
# undefined) into build-NAME/ with that sanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=""
for arg in "$@"; do
  case "$arg" in
    --sanitize=*) sanitize=${arg#--sanitize=} ;;
    *) echo "usage: $0 [--sanitize=thread|address|undefined]" >&2; exit 2 ;;
  esac
done
build="$root/build${sanitize:+-$sanitize}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPMX_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j"$(nproc)"
