#!/usr/bin/env bash
# Runs a Windows program under Wine with a private prefix beside the build.
set -e
WINEPREFIX=${VELDA_WINEPREFIX:-${WINEPREFIX:-$PWD/.wineprefix}}
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
