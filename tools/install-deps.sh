#!/usr/bin/env bash
# Installs the Debian packages a task needs and this machine lacks.
#   tools/install-deps.sh [--for chart|tests|ci] [--list]
# chart: what building veldachart needs; tests: that and what ./run-tests.sh needs (the Win32
# build and Wine among them); ci: that and the extra stages of .ci/run (sanitizers, fuzzing,
# benchmarks, arm64, WebAssembly, the Python package). --list prints the missing packages, one a
# line (or says on the error stream that none is), and installs nothing.
# tzdata is also brought to the archive's current version when an older one is installed: the
# zone codes and --tz follow the current tz database (installing refreshes the package lists
# first when they are a day old or missing, so a fresh image learns the current version).
# VELDA_DPKG_ADMINDIR names another dpkg database to check against (the tests use it).
set -euo pipefail

task=tests
list=0
while [ $# -gt 0 ]; do
  case "$1" in
    --for) [ $# -ge 2 ] || { echo "install-deps: --for needs chart, tests or ci" >&2; exit 2; }
           task=$2; shift 2 ;;
    --for=*) task=${1#--for=}; shift ;;
    --list) list=1; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-deps: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done

chart=(cmake make g++ libcli11-dev nlohmann-json3-dev tzdata pkg-config libcpp-httplib-dev libmicrohttpd-dev libcctz-dev)
# The picture tests want a CJK font and headless Chromium, the page test node too, the file
# tests strace; the chart documents are validated by Debian's python3 with jsonschema.
tests=(googletest libgtest-dev g++-mingw-w64-i686 wine wine32:i386 librsvg2-bin libxml2-utils
       python3 python3-jsonschema fonts-noto-cjk chromium nodejs strace)
# The arm64 stage cross-builds and runs under qemu-user; the WebAssembly stage builds with
# emscripten, whose optimiser needs Node's acorn.
ci=(clang libclang-rt-14-dev libbenchmark-dev g++-aarch64-linux-gnu qemu-user emscripten node-acorn)
# The Python package's stage: it builds with pybind11 into a venv, is tested with pytest, with
# pandas, and on a local Dask cluster.
ci+=(python3-pybind11 python3-setuptools python3-wheel python3-venv python3-pytest python3-pandas
     python3-dask python3-distributed)
case "$task" in
  chart) wanted=("${chart[@]}") ;;
  tests) wanted=("${chart[@]}" "${tests[@]}") ;;
  ci) wanted=("${chart[@]}" "${tests[@]}" "${ci[@]}") ;;
  *) echo "install-deps: --for takes chart, tests or ci, not \"$task\"" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v dpkg >/dev/null 2>&1 ||
   { [ "$list" = 0 ] && ! command -v apt-get >/dev/null 2>&1; }; then
  echo "install-deps: no Debian package manager here (dpkg and apt-get); install these packages" \
       "or their equivalents by hand: ${wanted[*]}" >&2
  exit 1
fi

admin=${VELDA_DPKG_ADMINDIR:-/var/lib/dpkg}
missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
# The archive's tzdata, when the package lists know a newer one than the installed (apt-cache
# answers from the lists; an installed version is its own candidate when they know none).
tzdata_upgrade() {
  local installed candidate
  installed=$(dpkg-query --admindir="$admin" -W -f='${Version}' tzdata 2>/dev/null || true)
  [ -n "$installed" ] && command -v apt-cache >/dev/null 2>&1 || return 1
  candidate=$(apt-cache policy tzdata 2>/dev/null | sed -n 's/^ *Candidate: *//p' | head -n1)
  [ -n "$candidate" ] && [ "$candidate" != "(none)" ] || return 1
  dpkg --compare-versions "$candidate" gt "$installed" || return 1
  echo "install-deps: tzdata $installed is older than the archive's $candidate: upgrade" >&2
}
lists_stale() {
  [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mtime -1 2>/dev/null | head -n1)" ]
}

if [ "$list" = 0 ] && [[ " ${wanted[*]} " == *" tzdata "* ]] && [[ " ${missing[*]} " != *" tzdata "* ]] &&
   lists_stale && { [ "$(id -u)" = 0 ] || sudo -n true 2>/dev/null; }; then
  updater=(apt-get); [ "$(id -u)" = 0 ] || updater=(sudo -n apt-get)
  "${updater[@]}" update -qq || echo "install-deps: could not refresh the package lists" >&2
fi
if [[ " ${wanted[*]} " == *" tzdata "* ]] && [[ " ${missing[*]} " != *" tzdata "* ]] && tzdata_upgrade; then
  missing+=(tzdata)
fi

need_i386=0
for p in "${missing[@]}"; do
  case "$p" in *:i386)
    dpkg --admindir="$admin" --print-foreign-architectures | grep -qx i386 || need_i386=1 ;;
  esac
done

if [ "$list" = 1 ]; then
  [ "$need_i386" = 0 ] || echo "(the i386 architecture would be added for: wine32)" >&2
  # The list stays one package a line; that it is empty is said beside it.
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  [ ${#missing[@]} -gt 0 ] || echo "install-deps: nothing is missing for --for $task" >&2
  exit 0
fi
[ ${#missing[@]} -gt 0 ] || exit 0

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || {
    echo "install-deps: these packages are missing and sudo is not there to install them: ${missing[*]}" >&2
    exit 1
  }
  sudo_cmd=(sudo)
fi
echo "install-deps: installing the missing packages: ${missing[*]}" >&2
[ "$need_i386" = 0 ] || "${sudo_cmd[@]}" dpkg --add-architecture i386
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
