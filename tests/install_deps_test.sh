#!/usr/bin/env bash
# tools/install-deps.sh in its listing mode against small dpkg databases: it names exactly the
# packages the task lacks, and fails clearly where no package manager can be used. Nothing is
# installed.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# An archive whose tzdata is $FAKE_TZDATA_CANDIDATE (by default the version the databases below
# hold, 1: nothing to upgrade), answered as apt-cache policy answers.
mkdir -p "$work/bin"
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
[ "$1 $2" = "policy tzdata" ] || exit 0
printf 'tzdata:\n  Installed: 1\n  Candidate: %s\n  Version table:\n' "${FAKE_TZDATA_CANDIDATE:-1}"
EOF
chmod +x "$work/bin/apt-cache"
export PATH="$work/bin:$PATH"

# A dpkg database holding the given packages (name or name:arch), installed.
database() {
  local dir=$work/db$RANDOM
  mkdir -p "$dir/info" "$dir/updates"
  : >"$dir/status"
  for p in "$@"; do
    printf 'Package: %s\nStatus: install ok installed\nArchitecture: %s\nVersion: 1\nMaintainer: x\nDescription: x\n\n' \
      "${p%%:*}" "$( [ "${p#*:}" != "$p" ] && echo "${p#*:}" || echo amd64 )" >>"$dir/status"
  done
  printf 'amd64\n' >"$dir/arch"
  echo "$dir"
}

# check NAME EXPECTED_EXIT EXPECTED_STDOUT EXPECTED_STDERR_PART -- command...
check() {
  local name=$1 want_rc=$2 want_out=$3 want_err=$4
  shift 5
  local out err rc
  out=$("$@" 2>"$work/err"); rc=$?
  err=$(cat "$work/err")
  if [ "$rc" != "$want_rc" ] || [ "$out" != "$want_out" ] || [[ "$err" != *"$want_err"* ]]; then
    echo "FAIL $name: exit $rc (want $want_rc)"; echo "  stdout: $(echo "$out" | tr '\n' ' ')"
    echo "  want:   $(echo "$want_out" | tr '\n' ' ')"; echo "  stderr: $err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

chart_all="cmake make g++ libcli11-dev nlohmann-json3-dev tzdata pkg-config libcpp-httplib-dev libmicrohttpd-dev libcctz-dev"
tests_all="googletest libgtest-dev g++-mingw-w64-i686 wine wine32:i386 librsvg2-bin libxml2-utils python3 python3-jsonschema fonts-noto-cjk chromium nodejs strace"
# shellcheck disable=SC2086
full=$(database $chart_all $tests_all)
empty=$(database)
some=$(database cmake g++ tzdata)
# shellcheck disable=SC2086
chart_only=$(database $chart_all)
nl=$'\n'

check "nothing missing for the tests" 0 "" "nothing is missing for --for tests" -- env VELDA_DPKG_ADMINDIR="$full" "$script" --for tests --list
check "a fresh machine, the chart" 0 "${chart_all// /$nl}" "" -- env VELDA_DPKG_ADMINDIR="$empty" "$script" --for chart --list
check "only what is missing, in order" 0 "make${nl}libcli11-dev${nl}nlohmann-json3-dev${nl}pkg-config${nl}libcpp-httplib-dev${nl}libmicrohttpd-dev${nl}libcctz-dev" "" -- \
  env VELDA_DPKG_ADMINDIR="$some" "$script" --for chart --list
check "the tests on a machine with the chart's packages" 0 "${tests_all// /$nl}" "i386 architecture" -- \
  env VELDA_DPKG_ADMINDIR="$chart_only" "$script" --for tests --list
check "the default task is the tests" 0 "${tests_all// /$nl}" "" -- \
  env VELDA_DPKG_ADMINDIR="$chart_only" "$script" --list
check "ci adds the sanitizer, benchmark, arm64, WebAssembly and Python package packages" 0 \
  "clang${nl}libclang-rt-14-dev${nl}libbenchmark-dev${nl}g++-aarch64-linux-gnu${nl}qemu-user${nl}emscripten${nl}node-acorn${nl}python3-pybind11${nl}python3-setuptools${nl}python3-wheel${nl}python3-venv${nl}python3-pytest${nl}python3-pandas${nl}python3-dask${nl}python3-distributed" "" -- \
  env VELDA_DPKG_ADMINDIR="$full" "$script" --for ci --list
check "no package manager" 1 "" "no Debian package manager here" -- env PATH=/nonexistent "$BASH" "$script" --for chart --list
check "no package manager names the packages" 1 "" "libcli11-dev nlohmann-json3-dev" -- \
  env PATH=/nonexistent "$BASH" "$script" --for chart
check "an older tzdata is upgraded, for the chart too" 0 "tzdata" "tzdata 1 is older than the archive's 2026f-0+deb12u1: upgrade" -- \
  env VELDA_DPKG_ADMINDIR="$chart_only" FAKE_TZDATA_CANDIDATE=2026f-0+deb12u1 "$script" --for chart --list
# The packages the chart lacks there, as listed above, then the upgrade.
missing_some=$(env VELDA_DPKG_ADMINDIR="$some" "$script" --for chart --list 2>/dev/null)
check "an older tzdata after the missing packages" 0 "${missing_some}${nl}tzdata" "upgrade" -- \
  env VELDA_DPKG_ADMINDIR="$some" FAKE_TZDATA_CANDIDATE=2026f-0+deb12u1 "$script" --for chart --list
check "the archive's tzdata no newer" 0 "" "nothing is missing for --for chart" -- \
  env VELDA_DPKG_ADMINDIR="$chart_only" FAKE_TZDATA_CANDIDATE=0.9 "$script" --for chart --list
check "an unknown task" 2 "" "--for takes chart, tests or ci" -- "$script" --for docs --list
check "an unknown argument" 2 "" "unknown argument" -- "$script" --install-everything

# The README's lists of each task's packages are the script's own.
readme=$(dirname "$script")/../README.md
listed=$(tr '\n' ' ' <"$readme" | tr -s ' ')
readme_list() { sed -n "s/.*$1\`\([^\`]*\)\`.*/\1/p" <<<"$listed"; }
readme_chart=$(readme_list '`--for chart`: ')
readme_tests=$(readme_list '`--for tests`, which `.\/run-tests.sh` runs first, adds ')
readme_ci="$(readme_list '`--for ci` adds ') $(readme_list "for the Python package's stage ")"
check "the README's chart packages" 0 "${readme_chart// /$nl}" "" -- env VELDA_DPKG_ADMINDIR="$empty" "$script" --for chart --list
check "the README's test packages" 0 "${readme_tests// /$nl}" "i386 architecture" -- \
  env VELDA_DPKG_ADMINDIR="$chart_only" "$script" --for tests --list
check "the README's ci packages" 0 "${readme_ci// /$nl}" "" -- env VELDA_DPKG_ADMINDIR="$full" "$script" --for ci --list

[ "$failures" = 0 ]
