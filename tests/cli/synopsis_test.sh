#!/usr/bin/env bash
# Every option each command's --help lists is in that command's lines of the synopsis in
# docs/command-line.md, where the program's own messages send the user.
set -uo pipefail
veldachart=$1 doc=$2
failures=0
# The synopsis: the indented lines from the first "veldachart natal" to the first blank line.
synopsis=$(awk '/^    veldachart natal /{on=1} on && /^$/{exit} on' "$doc")
[ -n "$synopsis" ] || { echo "FAIL no synopsis in $doc"; exit 1; }
for cmd in natal forecast inspect table zones batch serve; do
  # A command's lines: its own, and the continuation lines up to the next command.
  lines=$(awk -v c="$cmd" '/^    veldachart /{on = ($2 == c)} on' <<<"$synopsis")
  [ -n "$lines" ] || { echo "FAIL $cmd: not in the synopsis"; failures=$((failures + 1)); continue; }
  options=$("$veldachart" "$cmd" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | grep -vx -- '--help')
  for o in $options; do
    if grep -qE -- "(^|[^a-z-])$o([^a-z-]|\$)" <<<"$lines"; then
      echo "ok   $cmd $o"
    else
      echo "FAIL $cmd $o: in --help, not in the synopsis"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" = 0 ]
