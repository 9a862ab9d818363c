#!/bin/sh
# Makes (once) the userland of a Debian release as a desktop without Qt has
# it: debootstrap's minbase from the archive that this machine's apt uses,
# and the libraries that every desktop session carries (X client libraries,
# fontconfig and FreeType with a font, GLib, D-Bus, the GL dispatch
# libraries) with x11-utils and xmessage. No Qt, no Wayland client library:
# what Setup needs beyond these the medium must bring.
#
# The userland is kept in CACHE/RELEASE and reused by later runs; a run that
# is cut short leaves only CACHE/RELEASE.partial, which the next one redoes.
# Prints the userland's folder. Ends with status 77 and says why when it
# cannot be made here (no debootstrap, not root, no archive within reach).
#
# RELEASE is a Debian release, or trixie-qt: Debian 13 as above with its own
# Qt 6 as a desktop has it (Widgets and the platform plugins, from its own
# archive), which Setup runs on in place of the medium's.
#
# usage: make_userland.sh RELEASE CACHE
set -u
if [ $# -ne 2 ]; then
    echo "usage: make_userland.sh RELEASE CACHE" >&2
    exit 2
fi
release=$1
cache=$2
root=$cache/$release
skip() {
    echo "make_userland.sh: the $release userland cannot be made here: $*" >&2
    exit 77
}

# A desktop's libraries under each release's package names (trixie's carry
# the 64-bit time suffix); x11-utils brings xmessage.
suite=$release
case $release in
bullseye) extra="libglib2.0-0 libpng16-16" ;;
trixie) extra="libglib2.0-0t64 libpng16-16t64" ;;
trixie-qt)
    suite=trixie
    extra="libglib2.0-0t64 libpng16-16t64 libqt6widgets6 qt6-qpa-plugins"
    ;;
*) skip "no package list for $release" ;;
esac
packages="libx11-6 libx11-xcb1 libxcb1 libsm6 libice6 libxext6 libxrender1 fontconfig libfontconfig1
libfreetype6 fonts-dejavu-core libharfbuzz0b zlib1g libzstd1 libdbus-1-3 dbus libgl1 libegl1 libopengl0 libglx0
x11-utils $extra"

if [ -f "$root/.complete" ]; then
    echo "$root"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || skip "debootstrap and chroot need root"
command -v debootstrap >/dev/null 2>&1 || skip "debootstrap is not installed"

# The first Debian archive that apt is set up with (one-line or deb822 form).
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    sed -n -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\/debian\/\{0,1\}\)[[:space:]].*/\2/p' \
        -e 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\/\{0,1\}\)$/\1/p' | head -n 1)
[ -n "$mirror" ] || skip "apt names no Debian archive"

mkdir -p "$cache" || skip "cannot make $cache"
# One maker at a time: tests that start side by side wait for the first.
exec 9>"$cache/.$release.lock"
flock 9
if [ -f "$root/.complete" ]; then
    echo "$root"
    exit 0
fi
rm -rf "$root.partial" "$root"
echo "make_userland.sh: making the $release userland from $mirror in $root (once)" >&2
if ! debootstrap --variant=minbase --include="$(echo $packages | tr ' ' ',')" "$suite" "$root.partial" "$mirror" \
    >"$cache/$release.log" 2>&1; then
    tail -n 5 "$cache/$release.log" >&2
    rm -rf "$root.partial"
    skip "debootstrap failed (its log: $cache/$release.log)"
fi
# Nothing of the downloads is needed any more.
rm -rf "$root.partial/var/cache/apt/archives/"*.deb
touch "$root.partial/.complete"
mv "$root.partial" "$root"
echo "$root"
