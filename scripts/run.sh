#!/usr/bin/env bash
# Installs what is missing, builds the launcher, assembles the demo medium and
# starts Setup on it. Without a display it runs under Xvfb, saves a
# screenshot of the screen and says where.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUK_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh" run
"$top/scripts/build.sh" linux "$build"
medium="$build/linux/medium"
echo "Demo medium: $medium"

if [ -n "${DISPLAY:-}" ]; then
    exec "$medium/Setup"
fi

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$medium/Setup" &
setup=$!
if ! timeout 20 xdotool search --sync --name '^Zukora$' >/dev/null; then
    echo "Setup did not open its window" >&2
    kill "$setup" 2>/dev/null || true
    exit 1
fi
sleep 1
shot="$build/screenshot.png"
import -window root "$shot"
kill "$setup" 2>/dev/null || true
wait "$setup" 2>/dev/null || true
echo "No display: Setup ran under Xvfb on $DISPLAY; screenshot saved to $shot"
