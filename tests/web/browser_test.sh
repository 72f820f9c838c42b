#!/usr/bin/env bash
# The browser test: builds the web version from this source tree (the sounds and icons from a
# desktop build tree), serves it on 127.0.0.1 and plays it in headless chromium emulating a
# phone (browser_test.mjs). Exits 77 (skipped) with the reason when emscripten, chromium,
# node or puppeteer-core cannot be had.
#
# usage: browser_test.sh SOURCE_DIR DESKTOP_BUILD_DIR WORK_DIR
# HB_WEB_TEST_OPT sets the web build's optimisation (default -O1), HB_CHROMIUM the browser.
set -euo pipefail
src=$1
host=$2
work=$3
skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v em++ >/dev/null 2>&1 || skip "emscripten is not installed (apt-get install emscripten)"
command -v node >/dev/null 2>&1 || skip "node is not installed (it comes with emscripten)"
chromium=${HB_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || skip "chromium is not installed at $chromium (apt-get install chromium)"
mkdir -p "$work"
if [ ! -f "$work/node_modules/puppeteer-core/package.json" ]; then
  command -v npm >/dev/null 2>&1 || skip "npm is not installed, so puppeteer-core cannot be (apt-get install npm)"
  echo "browser test: installing puppeteer-core into $work"
  npm install --prefix "$work" --no-audit --no-fund --loglevel=error puppeteer-core >"$work/npm.log" 2>&1 ||
    skip "puppeteer-core cannot be installed with npm (no network?): $(tail -n 3 "$work/npm.log" | tr '\n' ' ')"
fi

# The page is built as players get it, but at -O1: a third quicker to compile than the -O2 of
# ./web, with the same code paths. Ninja rebuilds only what changed since the last run. The
# libraries precompile their common outside headers (HB_LIBRARY_PCH): the desktop trees
# already hold every file to its own includes.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
opt=${HB_WEB_TEST_OPT:--O1}
began=$(date +%s)
emcmake cmake -S "$src" -B "$work/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE="$opt" \
  -DHB_BUILD_TESTS=OFF -DHB_LIBRARY_PCH=ON -DHB_WEB_HOST_BUILD="$host" -DHB_WEB_OUTPUT_DIR="$work/page" \
  >/dev/null
cmake --build "$work/obj" --target huebrawl_web -j "$(nproc)"
echo "figure webBuildSeconds $(($(date +%s) - began))"

began=$(date +%s)
node "$src/tests/web/browser_test.mjs" "$work/page" "$src/scripts/web_serve.py" "$work"
echo "figure browserTestSeconds $(($(date +%s) - began))"
