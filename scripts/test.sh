#!/usr/bin/env bash
# Installs what is missing, builds the Linux launcher and both Windows
# launchers, and runs every test (the Windows ones under Wine).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUK_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh" test
"$top/scripts/build.sh" all "$build"

ctest --test-dir "$build/linux" --output-on-failure --timeout 900 "$@"
