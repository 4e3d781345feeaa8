#!/usr/bin/env bash
# Builds the native library and the 32-bit Windows DLL, then runs the whole test suite: the
# native tests, the same tests under Wine, and the comparison of the files both builds write.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# What the suite needs and the machine lacks (Debian packages; see the script).
"$root/tools/install-deps.sh" --for tests
# The page test's npm package from its lock file; it drives the system's Chromium (no download).
# (Node builds that bring their own npm are left as they are.)
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  if ! command -v npm >/dev/null; then
    sudo_cmd=""; [ "$(id -u)" = 0 ] || sudo_cmd=sudo
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq npm
  fi
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDA_BUILD_TESTS=ON
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

cmake -S "$root" -B "$root/build-win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDA_BUILD_TESTS=ON -DVELDA_NATIVE_BUILD_DIR="$root/build"
cmake --build "$root/build-win32" -j"$jobs"
# One Wine program at a time: they share the private prefix.
ctest --test-dir "$root/build-win32" --output-on-failure
