#!/usr/bin/env bash
# The layers include downward only. The order, lowest first, is written here once: a file of a
# layer may include its own layer and the layers before it, never one after it. The public
# headers under include/ include nothing of the sources, and the chart library under chart/ is
# built on the public headers alone.
#   check-includes.sh <source dir>
set -euo pipefail
LAYERS=(platform records state calendar civiltime construction report interface)

root=${1:?usage: $0 SOURCE_DIR}
cd "$root"
rank_of() {
  local i
  for i in "${!LAYERS[@]}"; do
    if [ "${LAYERS[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}
# Every folder under src/ is a layer of the order.
for d in src/*/; do
  layer=$(basename "$d")
  if [ "$(rank_of "$layer")" -lt 0 ]; then
    echo "src/$layer is not in the layer order (${LAYERS[*]})" >&2
    exit 1
  fi
done
bad=0
while IFS= read -r -d '' file; do
  dir=$(dirname "$file")
  from=""
  if [[ $file == src/* ]]; then from=$(cut -d/ -f2 <<<"$file"); fi
  while IFS=: read -r number line; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/' <<<"$line")
    # A name is looked up beside the including file first, then under src/.
    if [ -e "$dir/$target" ]; then
      resolved=$(realpath -m --relative-to=. "$dir/$target")
    else
      resolved=$(realpath -m --relative-to=. "src/$target")
    fi
    [[ $resolved == src/* && -e $resolved ]] || continue
    to=$(cut -d/ -f2 <<<"$resolved")
    if [[ $file == include/* ]]; then
      echo "$file:$number includes $target (from src)" >&2; bad=1
    elif [[ $file == chart/* ]]; then
      echo "$file:$number includes $target: the chart library uses the public headers only" >&2; bad=1
    elif [ -n "$from" ] && [ "$(rank_of "$to")" -gt "$(rank_of "$from")" ]; then
      echo "$file:$number includes $target: $from may not include $to, a layer above it (${LAYERS[*]})" >&2
      bad=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" || true)
done < <(find src include $( [ -d chart ] && echo chart ) -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
if [ $bad -ne 0 ]; then exit 1; fi
echo "every include points down the layer order: ${LAYERS[*]}; chart/ uses include/ alone"
