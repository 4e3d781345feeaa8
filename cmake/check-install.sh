#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds a small C host against that tree alone,
# through find_package(veldalibd) or through pkg-config, and small C programs of the in-memory
# library and of the chart library through find_package or pkg-config, against the shared and
# the static libraries both; the programs and the installed veldachart must run. Exits 77 (skipped) for pkg-config when there is no pkg-config.
#   check-install.sh cmake|pkg-config <build dir> <consumer source dir> <scratch dir> <C compiler>
set -euo pipefail
how=$1 build=$2 consumer=$3 work=$4 cc=$5
if [ "$how" = pkg-config ] && ! command -v pkg-config >/dev/null; then
  echo "pkg-config not found: skipped"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/run"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

installed() { find "$prefix" -name "$1" -print -quit; }
for f in libveldalibd.so veldalibd.h veldachart veldalibd-config.cmake veldalibd-targets.cmake \
         veldalibd.pc libvelda.so libvelda.a velda.h velda.hpp velda_codes.h velda-config.cmake \
         velda-targets.cmake velda.pc libvelda_chart.so libvelda_chart.a velda_chart.h velda_chart.hpp \
         velda_chart-config.cmake velda_chart.pc; do
  [ -n "$(installed "$f")" ] || { echo "not installed: $f" >&2; exit 1; }
done

case $how in
  cmake)
    cmake -S "$consumer" -B "$work/consumer" -DCMAKE_C_COMPILER="$cc" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
    for package in veldalibd velda velda_chart; do
      found=$(sed -n "s/^${package}_DIR:PATH=//p" "$work/consumer/CMakeCache.txt")
      case $found in
        "$prefix"/*) ;;
        *) echo "find_package($package) found $found, not the installed tree" >&2; exit 1 ;;
      esac
    done
    cmake --build "$work/consumer" >/dev/null
    host=$work/consumer/consumer
    programs=("$work/consumer/velda_consumer" "$work/consumer/velda_consumer_static")
    chart_host=$work/consumer/chart_consumer
    chart_host_static=$work/consumer/chart_consumer_static
    ;;
  pkg-config)
    pcdir=$(dirname "$(installed veldalibd.pc)")
    export PKG_CONFIG_LIBDIR=$pcdir PKG_CONFIG_PATH=
    flags=$(pkg-config --cflags --libs veldalibd)
    libdir=$(pkg-config --variable=libdir veldalibd)
    # shellcheck disable=SC2086
    "$cc" -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/consumer" "$consumer/consumer.c" \
      $flags -Wl,-rpath,"$libdir"
    host=$work/consumer
    # shellcheck disable=SC2046
    "$cc" -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/velda_consumer" \
      "$consumer/velda_consumer.c" $(pkg-config --cflags --libs velda) -Wl,-rpath,"$libdir"
    # The static library: its own private libraries come from the same file.
    # shellcheck disable=SC2046
    "$cc" -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/velda_consumer_static" \
      "$consumer/velda_consumer.c" $(pkg-config --cflags velda) "$libdir/libvelda.a" \
      $(pkg-config --static --libs-only-l velda | sed 's/-lvelda//')
    programs=("$work/velda_consumer" "$work/velda_consumer_static")
    # shellcheck disable=SC2046
    "$cc" -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/chart_consumer" "$consumer/chart_consumer.c" \
      $(pkg-config --cflags --libs velda_chart) -Wl,-rpath,"$libdir"
    # The static chart library, with what it needs from the same files.
    # shellcheck disable=SC2046
    "$cc" -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/chart_consumer_static" "$consumer/chart_consumer.c" \
      $(pkg-config --cflags velda_chart) "$libdir/libvelda_chart.a" "$libdir/libvelda.a" \
      $(pkg-config --static --libs-only-l velda_chart | sed -e 's/-lvelda_chart//' -e 's/-lvelda\b//')
    chart_host=$work/chart_consumer
    chart_host_static=$work/chart_consumer_static
    ;;
  *) echo "usage: $0 cmake|pkg-config BUILD CONSUMER SCRATCH CC" >&2; exit 2 ;;
esac

# The host loads the installed library, not the one in the build tree.
if ldd "$host" | grep -q "$build/libveldalibd.so"; then
  echo "the host loads the build tree's library" >&2; exit 1
fi
(cd "$work/run" && "$host")
for program in "${programs[@]}"; do
  if ldd "$program" | grep -q "$build/libvelda.so"; then
    echo "$program loads the build tree's library" >&2; exit 1
  fi
  (cd "$work/run" && "$program")
  # The in-memory calls open no file (where strace is at hand): nothing by a relative name and
  # nothing in the folder they run in, where the entry points would look.
  if command -v strace >/dev/null; then
    (cd "$work/run" && strace -f -qq -e trace=%file -o "$work/velda_files.txt" "$program" >/dev/null)
    if grep -E -e '\("[^/"][^"]*"' -e ', "[^/"][^"]*"' -e "\"$work/run" "$work/velda_files.txt" >&2; then
      echo "$program opens files of its own" >&2; exit 1
    fi
  fi
done
"$prefix/bin/veldachart" natal --date 1984-06-15 --time 10:30 --offset +8:00 --lon 116E23 --lat 39N54 \
  --sex m --person 42 --dir "$work/run/chart" >/dev/null
[ -s "$work/run/chart/42.LYS" ] || { echo "the installed veldachart wrote no chart" >&2; exit 1; }

# A C host of the installed chart library prints the document veldachart prints for the same birth.
"$prefix/bin/veldachart" natal --date 1990-05-17 --time 14:30 --sex f --tz Europe/Paris --name DUPONT \
  --first-name MARIE --person 42 --dir "$work/run/paris" --json >"$work/veldachart.json"
for program in "$chart_host" ${chart_host_static:+"$chart_host_static"}; do
  if ldd "$program" | grep -q -e "$build/chart/libvelda_chart.so" -e "$build/libvelda.so"; then
    echo "$program loads a library of the build tree" >&2; exit 1
  fi
  (cd "$work/run" && "$program") >"$work/chart_host.json"
  cmp "$work/veldachart.json" "$work/chart_host.json" || { echo "$program prints another document" >&2; exit 1; }
done

# The installed veldachart needs nothing of the source or build tree: moved elsewhere and run
# from another folder, it computes a chart with a time zone and a forecast, and (where strace
# is at hand) opens no file of either tree.
src=$(cd "$(dirname "$0")/.." && pwd)
mv "$prefix" "$work/moved"
trace=()
if command -v strace >/dev/null; then trace=(strace -f -qq -s 4096 -e trace=%file -o "$work/files.txt"); fi
(cd "$work/run" && "${trace[@]}" "$work/moved/bin/veldachart" natal --date 1990-05-17 --time 14:30 --sex f \
  --tz Europe/Paris --person 7 --dir moved >/dev/null \
  && "$work/moved/bin/veldachart" forecast --person 7 --date 2024-01-20 --offset +1:00 --dir moved >/dev/null)
[ -s "$work/run/moved/7.LYS" ] && [ -s "$work/run/moved/7.III" ] \
  || { echo "the moved veldachart wrote no chart or report" >&2; exit 1; }
if [ -f "$work/files.txt" ] && grep -e "$src/" -e "$(cd "$build" && pwd)/" "$work/files.txt" | grep -v -e "$work/" >&2; then
  echo "the installed veldachart opens files of the source or build tree" >&2; exit 1
fi
mv "$work/moved" "$prefix"
echo "the installed tree serves a host through $how"
