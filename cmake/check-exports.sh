#!/usr/bin/env bash
# The library exports exactly the three entry points, by their undecorated names.
#   check-exports.sh elf <libveldalibd.so> | pe <Veldalibd.dll> <objdump>
set -euo pipefail
want=$'VorpaneChin_M1BPREV2_DLL\nVorpaneChin_M1BPREV_DLL\nVorpaneChin_M1B_DLL'
case $1 in
  elf) got=$(nm -D --defined-only "$2" | awk '{print $NF}' | sort) ;;
  pe)  got=$("$3" -p "$2" | awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && NF==0 {on=0} on {print $NF}' | sort) ;;
  *) echo "usage: $0 elf FILE | pe FILE OBJDUMP" >&2; exit 2 ;;
esac
if [ "$got" != "$want" ]; then
  printf 'exported symbols differ from the three entry points:\n%s\n' "$got" >&2
  exit 1
fi
echo "exactly the three entry points are exported"
