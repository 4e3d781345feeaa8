#!/usr/bin/env bash
# Runs a platform's digest runner over the native tree's cases and compares its output with the
# native digests, line for line.
#   crosscheck.sh NATIVE_CROSSCHECK_DIR OUT RUNNER... [--x87-53]
set -euo pipefail
dir=$1 out=$2
shift 2
if [ ! -f "$dir/cases.txt" ] || [ ! -f "$dir/digests.txt" ]; then
  echo "no cases or digests in $dir: build the native tree first" >&2
  exit 1
fi
# The runner's own arguments follow the case file.
args=("$@")
flag=()
if [ "${args[-1]}" = "--x87-53" ]; then flag=(--x87-53); unset 'args[-1]'; fi
"${args[@]}" "$dir/cases.txt" "${flag[@]}" > "$out"
if ! cmp -s "$dir/digests.txt" "$out"; then
  echo "the digests differ from the native ones ($dir/digests.txt, $out):" >&2
  diff "$dir/digests.txt" "$out" | head -20 >&2
  exit 1
fi
echo "$(tail -1 "$out"): equal to the native digests"
