#!/usr/bin/env bash
# The include check itself: on a small tree of every layer it passes a downward include, and it
# fails, naming the file and line, on an upward include planted in each layer in turn, on a public
# header that includes a source, and on a folder that is not in the order.
#   check_includes_test.sh <check-includes.sh>
set -uo pipefail
check=${1:?usage: $0 CHECK_SCRIPT}
layers=$(sed -nE 's/^LAYERS=\((.*)\)$/\1/p' "$check")
read -r -a order <<<"$layers"
[ ${#order[@]} -ge 2 ] || { echo "no layer order found in $check"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fresh_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/include"
  local i
  for i in "${!order[@]}"; do
    mkdir -p "$scratch/tree/src/${order[$i]}"
    # Each layer includes the one below it: downward, allowed.
    if [ "$i" -gt 0 ]; then
      printf '#pragma once\n#include "%s/a.h"\n' "${order[$((i - 1))]}" >"$scratch/tree/src/${order[$i]}/a.h"
    else
      printf '#pragma once\n#include <cstdint>\n' >"$scratch/tree/src/${order[$i]}/a.h"
    fi
  done
  printf '#pragma once\n#include <stdint.h>\n' >"$scratch/tree/include/velda.h"
}

expect() {  # expect pass|fail what [text the message must hold]
  local want=$1 what=$2 holds=${3:-}
  local out rc
  out=$("$check" "$scratch/tree" 2>&1); rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $what: refused: $out"; failures=$((failures + 1)); return
  fi
  if [ "$want" = fail ] && [ $rc -eq 0 ]; then
    echo "FAIL: $what: passed"; failures=$((failures + 1)); return
  fi
  if [ -n "$holds" ] && ! grep -qF -- "$holds" <<<"$out"; then
    echo "FAIL: $what: the message does not name '$holds': $out"; failures=$((failures + 1)); return
  fi
  echo "ok: $what"
}

fresh_tree
expect pass "every layer including the one below"

last=$((${#order[@]} - 1))
for i in $(seq 0 $((last - 1))); do
  for j in $(seq $((i + 1)) $last); do
    fresh_tree
    printf '#pragma once\n\n#include "%s/a.h"\n' "${order[$j]}" >"$scratch/tree/src/${order[$i]}/planted.h"
    expect fail "${order[$i]} including ${order[$j]}" "src/${order[$i]}/planted.h:3"
  done
  # The same include written relative to the file.
  fresh_tree
  printf '#include "../%s/a.h"\n' "${order[$last]}" >"$scratch/tree/src/${order[$i]}/planted.cpp"
  expect fail "${order[$i]} including ../${order[$last]}" "src/${order[$i]}/planted.cpp:1"
done

fresh_tree
printf '#include "%s/a.h"\n' "${order[0]}" >>"$scratch/tree/include/velda.h"
expect fail "a public header including a source" "include/velda.h:3 includes"

fresh_tree
mkdir -p "$scratch/tree/chart"
printf '#include <velda.h>\n' >"$scratch/tree/chart/lib.cpp"
expect pass "the chart library on the public header"
printf '#include "%s/a.h"\n' "${order[$last]}" >>"$scratch/tree/chart/lib.cpp"
expect fail "the chart library including a source" "chart/lib.cpp:2"

fresh_tree
mkdir -p "$scratch/tree/src/elsewhere"
expect fail "a folder outside the order" "src/elsewhere"

[ $failures -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "the include check refuses an upward include in every layer"
