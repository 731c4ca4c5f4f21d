#!/usr/bin/env bash
# Builds the web folder (scripts/web.sh) and plays it in real browsers: Debian's Chromium, then
# Debian's Firefox ESR, headless, from a static server on the loopback (browser_test.mjs). The
# browser driver comes from npm once, into the web cache beside the libraries.
#   KESTRUNE_WEB_BROWSERS   which browsers (default "chromium firefox")
#   KESTRUNE_WEB_BENCH      "machines": instead, the memory after opening all fourteen machines
#                           (about two minutes a browser; by hand, not in CI); "load": only the
#                           first visit timed over the throttled connections (Chromium)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
scripts/web.sh
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
if ! command -v npm >/dev/null; then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm
fi

cache=${KESTRUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-web}
driver=puppeteer-core@24.43.1
modules=$cache/npm/${driver/@/-}
if [[ ! -f $modules/node_modules/puppeteer-core/package.json ]]; then
    mkdir -p "$modules"
    # The driver only: the browsers are Debian's.
    npm install --prefix "$modules" --no-audit --no-fund \
        --no-save --silent "$driver"
fi

out=build/web/test
rm -rf "$out"
status=0
for browser in ${KESTRUNE_WEB_BROWSERS:-chromium firefox}; do
    echo "== the web build in $browser"
    node tests/web/browser_test.mjs --browser "$browser" --site build/web/site \
        --state "build/${KESTRUNE_WEB_HOST_PRESET:-ci}/bin/kestrune-state" --out "$out" \
        --modules "$modules" ${KESTRUNE_WEB_BENCH:+--bench "$KESTRUNE_WEB_BENCH"} || status=1
done
echo "screenshots and report-*.json in $out"
exit "$status"
