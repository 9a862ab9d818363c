#!/usr/bin/env bash
# Installs what is missing, builds the Linux launcher and both Windows
# launchers, and runs every test (the Windows ones under Wine).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUK_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh" test
# The userlands of other Debian releases that the disc is tried on are made
# (once; later runs find them in the cache) while the build runs: they wait
# on the network, the build on the processor. A userland that cannot be made
# here is made again, or reported as skipped, by its tests.
userlands=${ZUK_USERLAND_CACHE:-/var/cache/zukora-userlands}
making=()
releases=(bullseye trixie trixie-qt)
# Where the kernel does not run 32-bit x86 code itself, the i686 set runs
# the medium's i686 programs in an i386 userland with Wine, emulated
# (tests/wine_i686); ZUK_I386_EMULATED=1 asks for that on any machine.
if [ "${ZUK_I386_EMULATED:-}" = 1 ] || ! "$top/scripts/runs-i386.sh" 2>/dev/null; then
    releases+=(bookworm-i386-wine32-server64)
fi
for release in "${releases[@]}"; do
    sh "$top/tests/userlands/make_userland.sh" "$release" "$userlands" >/dev/null 2>&1 &
    making+=($!)
done
"$top/scripts/build.sh" all "$build"
wait "${making[@]}" || true

ctest --test-dir "$build/linux" --output-on-failure --timeout 900 "$@"
