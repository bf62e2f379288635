#!/usr/bin/env bash
# libpmx.so exports only functions that os2.h and pmx_resources.h declare PMX_EXPORT. (Declared
# functions pmx does not implement yet are listed, not failed: a program using one fails to link.)
set -euo pipefail
lib=$1; include=$2
declared=$(grep -hE '^PMX_EXPORT ' "$include/os2.h" "$include/pmx_resources.h" |
  sed -E 's/\(.*//; s/.*[ *]([A-Za-z_][A-Za-z0-9_]*)$/\1/' | sort -u)
exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TW]$/ {print $3}' | sort -u)
extra=$(comm -13 <(echo "$declared") <(echo "$exported"))
missing=$(comm -23 <(echo "$declared") <(echo "$exported"))
[ -z "$extra" ] || { echo "exported but not declared PMX_EXPORT:"; echo "$extra"; }
[ -z "$missing" ] || { echo "declared but not implemented:"; echo "$missing"; }
[ -z "$extra" ] && echo "$(echo "$exported" | wc -l) functions exported, all of them declared"
