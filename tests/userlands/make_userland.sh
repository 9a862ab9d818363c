#!/bin/sh
# Makes (once) the userland of a Debian release as a desktop without Qt has
# it: debootstrap's minbase from the archive that this machine's apt uses,
# and the libraries that every desktop session carries (X client libraries,
# fontconfig and FreeType with a font, GLib, D-Bus, the GL dispatch
# libraries) with x11-utils and xmessage. No Qt, no Wayland client library:
# what Setup needs beyond these the medium must bring.
#
# RELEASE bookworm-i386-wine32-server64 is another kind: Debian 12 for i386
# with Wine's 32-bit half (wine32, its fonts), in which the medium's i686
# programs run where this machine's kernel cannot run them itself
# (tests/wine_i686). With it comes the i386 emulator of Debian 12's backports
# archive, a static qemu-i386, fetched with apt-get download through a list of
# sources of its own (the machine's apt is left as it is) and kept in
# CACHE/qemu-user-RELEASE (Debian 12's own qemu 7.2 takes minutes for each
# Windows program's start). And the 64-bit Wine server of the same Wine, run
# by the kernel itself, not by the emulator: qemu-user gives its programs no
# ptrace, and Wine's server reads and writes another process's memory (as
# ReadProcessMemory asks) only through ptrace. For it the userland gets the
# amd64 architecture with the C library (libc6:amd64 and what it needs, the
# versions of the userland's i386 ones, installed with dpkg) and the one
# program wineserver64 out of Debian 12's wine64 package of the userland's
# Wine version, at /usr/lib/wine/wineserver64, where Debian's wineserver
# script takes it before the 32-bit one.
# Where the kernel runs i386 programs (scripts/runs-i386.sh), debootstrap runs
# them itself; elsewhere, and with ZUK_I386_EMULATED=1, its second stage runs
# under that emulator (tests/wine_i686/i386_namespace.sh).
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
suite=$release arch=
case $release in
bullseye) extra="libglib2.0-0 libpng16-16" ;;
trixie) extra="libglib2.0-0t64 libpng16-16t64" ;;
trixie-qt)
    suite=trixie
    extra="libglib2.0-0t64 libpng16-16t64 libqt6widgets6 qt6-qpa-plugins"
    ;;
bookworm-i386-wine32-server64) suite=bookworm arch=i386 ;;
*) skip "no package list for $release" ;;
esac
packages="libx11-6 libx11-xcb1 libxcb1 libsm6 libice6 libxext6 libxrender1 fontconfig libfontconfig1
libfreetype6 fonts-dejavu-core libharfbuzz0b zlib1g libzstd1 libdbus-1-3 dbus libgl1 libegl1 libopengl0 libglx0
x11-utils ${extra:-}"
# The fonts that the build machine's Wine has (its own and those that it
# recommends), so that the windows look as there.
[ -z "$arch" ] || packages="wine32 fonts-wine fonts-liberation fonts-dejavu-core fontconfig"
here=$(cd "$(dirname "$0")" && pwd)
emulator=$cache/qemu-user-$release/qemu-i386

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
log=$cache/$release.log
: >"$log"

# download DIR SUITE PACKAGE...: amd64 packages of SUITE of the archive,
# fetched with apt-get download into DIR/deb, through lists of their own in
# DIR (the machine's apt is left as it is).
download() {
    apt=$1
    rm -rf "$apt"
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/deb" || return 1
    echo "deb $mirror $2 main" >"$apt/sources.list"
    shift 2
    own_apt update && (cd "$apt/deb" && own_apt download "$@")
}
own_apt() {
    apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt" -o Dir::Cache::archives="$apt/archives" \
        -o Dir::State::status=/dev/null -o APT::Architecture=amd64 -o APT::Architectures::=amd64 \
        -o APT::Sandbox::User=root "$@"
}

# The emulator: qemu-user of the backports archive of the build's Debian
# release, the one program of it that is needed taken out of the package.
fetch_emulator() {
    [ -x "$emulator" ] && return 0
    apt=$cache/.apt-$release
    rm -rf "$emulator.partial"
    download "$apt" "$suite-backports" "qemu-user/$suite-backports" &&
        mkdir -p "$emulator.partial" &&
        dpkg-deb --fsys-tarfile "$apt"/deb/qemu-user_*.deb | tar -x -C "$emulator.partial" ./usr/bin/qemu-i386 &&
        "$emulator.partial/usr/bin/qemu-i386" --version | head -n 1 &&
        mkdir -p "$(dirname "$emulator")" &&
        mv "$emulator.partial/usr/bin/qemu-i386" "$emulator" || return 1
    rm -rf "$apt" "$emulator.partial"
}

emulated=
if [ -n "$arch" ]; then
    [ -x "$emulator" ] || echo "make_userland.sh: fetching the i386 emulator into $emulator (once)" >&2
    fetch_emulator >>"$log" 2>&1 || { tail -n 5 "$log" >&2; skip "qemu-user cannot be fetched from the backports archive (log: $log)"; }
    if [ "${ZUK_I386_EMULATED:-}" = 1 ] || ! sh "$here/../../scripts/runs-i386.sh" 2>>"$log"; then
        emulated=1
    fi
fi
echo "make_userland.sh: making the $release userland from $mirror in $root (once${emulated:+, its i386 programs emulated})" >&2
include=$(echo $packages | tr ' ' ',')
if [ -z "$emulated" ]; then
    debootstrap --variant=minbase ${arch:+--arch=$arch} --include="$include" "$suite" "$root.partial" "$mirror" >>"$log" 2>&1
else
    # The first stage unpacks, the second runs the packages' scripts, i386 programs. A user
    # namespace may make no device nodes: debootstrap is told that it runs in a container (lxc), and
    # takes the host's /dev that the namespace binds.
    debootstrap --variant=minbase --arch="$arch" --foreign --include="$include" "$suite" "$root.partial" "$mirror" \
        >>"$log" 2>&1 &&
        container=lxc sh "$here/../wine_i686/i386_namespace.sh" "$emulator" "$root.partial" \
            /debootstrap/debootstrap --second-stage >>"$log" 2>&1
fi
if [ $? -ne 0 ]; then
    tail -n 5 "$log" >&2
    rm -rf "$root.partial"
    skip "debootstrap failed (its log: $log)"
fi

# A command in the userland being made: chrooted, or in the namespace with the emulator.
in_userland() {
    if [ -z "$emulated" ]; then
        chroot "$root.partial" "$@"
    else
        sh "$here/../wine_i686/i386_namespace.sh" "$emulator" "$root.partial" "$@"
    fi
}

i386_version() {
    dpkg-query --admindir="$root.partial/var/lib/dpkg" -W -f='${Version}' "$1:i386"
}

# Wine's 64-bit server beside its 32-bit half (see above): the amd64 C library at the versions of
# the userland's i386 one, installed with dpkg, and wineserver64 of the userland's Wine version.
add_wine_server64() {
    partial=$root.partial
    libc=$(i386_version libc6) && gcc=$(i386_version libgcc-s1) && base=$(i386_version gcc-12-base) &&
        wine=$(i386_version wine32) || return 1
    download "$cache/.apt-$release" "$suite" "libc6=$libc" "libgcc-s1=$gcc" "gcc-12-base=$base" "wine64=$wine" ||
        return 1
    debs=$cache/.apt-$release/deb
    cp "$debs"/libc6_*.deb "$debs"/libgcc-s1_*.deb "$debs"/gcc-12-base_*.deb "$partial/var/cache/apt/archives/" &&
        dpkg-deb --fsys-tarfile "$debs"/wine64_*.deb | tar -x -C "$partial" ./usr/lib/wine/wineserver64 &&
        in_userland dpkg --add-architecture amd64 &&
        in_userland sh -c 'dpkg -i /var/cache/apt/archives/*_amd64.deb' &&
        chroot "$partial" /usr/lib/wine/wineserver64 --version || return 1
    rm -rf "$cache/.apt-$release"
}
if [ "$release" = bookworm-i386-wine32-server64 ] && ! add_wine_server64 >>"$log" 2>&1; then
    tail -n 5 "$log" >&2
    rm -rf "$root.partial"
    skip "Wine's 64-bit server cannot be added (log: $log)"
fi
# Nothing of the downloads is needed any more.
rm -rf "$root.partial/var/cache/apt/archives/"*.deb
touch "$root.partial/.complete"
mv "$root.partial" "$root"
echo "$root"
