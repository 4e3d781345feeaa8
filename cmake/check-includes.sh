#!/usr/bin/env bash
# The layers include downward only: nothing outside src/interface includes from it, and the
# public header includes nothing of the sources.
#   check-includes.sh <source dir>
set -euo pipefail
root=${1:?usage: $0 SOURCE_DIR}
cd "$root"
bad=0
while IFS= read -r -d '' file; do
  dir=$(dirname "$file")
  while IFS= read -r line; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/' <<<"$line")
    # A name is looked up beside the including file first, then under src/.
    if [ -e "$dir/$target" ]; then
      resolved=$(realpath -m --relative-to=. "$dir/$target")
    else
      resolved=$(realpath -m --relative-to=. "src/$target")
    fi
    case $file in
      src/interface/*) ;;
      *) if [[ $resolved == src/interface/* ]]; then
           echo "$file includes $target (from src/interface)" >&2; bad=1
         fi ;;
    esac
    if [[ $file == include/* && $resolved == src/* && -e $resolved ]]; then
      echo "$file includes $target (from src)" >&2; bad=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" || true)
done < <(find src include -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
if [ $bad -ne 0 ]; then exit 1; fi
echo "no include reaches upward into src/interface"
