#!/usr/bin/env bash
# Runs the host check against the native library and against Veldalibd.dll under Wine, each in
# an empty folder, and requires the two folders to be byte-identical.
#   compare-hosts.sh <native host> <native library> <windows host> <lunar-months.tsv> <work dir>
set -euo pipefail
native_host=$1 native_lib=$2 win_host=$3 tsv=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
export VELDA_WINEPREFIX=${VELDA_WINEPREFIX:-$work/wineprefix}
rm -rf "$work/native" "$work/windows"
mkdir -p "$work/native" "$work/windows"
(cd "$work/native" && "$native_host" "$native_lib" "$tsv")
(cd "$work/windows" && "$here/wine-run.sh" "$win_host" Veldalibd.dll "$tsv")
if diff -r "$work/native" "$work/windows"; then
  echo "native and Windows outputs are identical ($(ls "$work/native" | wc -l) files)"
else
  echo "native and Windows outputs differ" >&2
  exit 1
fi
