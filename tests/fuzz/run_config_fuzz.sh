#!/usr/bin/env bash
# Runs the configuration reader's fuzz target: for SECONDS seconds (0: until stopped with
# Ctrl+C or until it finds a fault), from the seed corpus in the tree, with its dictionary.
#
#   tests/fuzz/run_config_fuzz.sh build/bin/config_fuzzer [SECONDS] [CORPUS-DIR]
#
# New inputs go into CORPUS-DIR (default: a temporary directory, removed afterwards), never
# into the seeds. An input that breaks the reader is written as crash-* into the current
# directory; run the fuzzer on that file alone to see it again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=${1:?usage: run_config_fuzz.sh FUZZER [SECONDS] [CORPUS-DIR]}
seconds=${2:-0}
corpus=${3:-}
if [ -z "$corpus" ]; then
  corpus=$(mktemp -d "${TMPDIR:-/tmp}/zevrindo-config-corpus-XXXXXX")
  trap 'rm -rf "$corpus"' EXIT
fi
mkdir -p "$corpus"
args=(-dict="$here/config.dict" -max_len=4096 -timeout=10 -print_final_stats=1)
[ "$seconds" -gt 0 ] && args+=(-max_total_time="$seconds")
exec "$fuzzer" "${args[@]}" "$corpus" "$here/config_corpus"
