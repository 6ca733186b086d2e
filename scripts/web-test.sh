#!/usr/bin/env bash
# Builds the browser version and plays it in a headless Chromium (Debian's, or the one
# $STATION_CHROMIUM names) against the desktop's headless host, and then in WebKitGTK and
# Firefox the cases that need no DevTools.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh chromium webkit2gtk-driver firefox-esr
scripts/web-build.sh
ctest --test-dir build-web/web --output-on-failure --timeout 900
