#!/bin/sh
# Runs COMMAND in the i386 userland ROOT, chrooted, in a user, mount and pid
# namespace of its own, with QEMU (a static qemu-i386) registered as the
# handler of i386 programs in that namespace's own binfmt_misc instance (with
# the fix-binary flag, so the emulator is found from inside the userland).
# The host's binfmt_misc is not touched: a kernel that runs i386 programs
# itself still does so for every other process. QEMU "-" registers nothing.
#
# In the userland: /proc of its own, /dev and /sys of the host, a /tmp of its
# own holding the X servers' socket folder, and every PATH given with --bind
# at the same path as outside, so that files are named alike on both sides.
# Users and groups 0 to 65535 are the host's own (the user namespace maps them
# one to one), so dpkg can give files their owners.
#
# Ends with COMMAND's status; 77, with the reason, where no such namespace
# can be made (not root, or a kernel without binfmt_misc for namespaces).
#
# With --read-only the userland itself is read-only (its /tmp and the bound
# folders are not): the tests run in a userland that they never change.
#
# usage: i386_namespace.sh QEMU ROOT [--read-only] [--bind PATH]... [--] COMMAND [ARG]...
set -u
if [ $# -lt 3 ]; then
    echo "usage: i386_namespace.sh QEMU ROOT [--bind PATH]... [--] COMMAND [ARG]..." >&2
    exit 2
fi
qemu=$1 root=$2
shift 2
binds= read_only=
while [ $# -gt 0 ]; do
    case $1 in
    --read-only) read_only=1; shift ;;
    --bind) binds="$binds$2
"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "i386_namespace.sh: needs root (for chroot and the user map)" >&2; exit 77; }

# The magic and mask of an i386 program (ELF, 32-bit, little-endian,
# executable or shared object, machine 3), as Debian's qemu registers it.
magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# shellcheck disable=SC2016
inner='
set -u
read -r go <&3 || exit 1
exec 3<&-
qemu=$1 root=$2 binds=$3 magic=$4 mask=$5 read_only=$6 held=$7
shift 7
fail() { echo "i386_namespace.sh: $*" >&2; exit 77; }
mount -t binfmt_misc zuk-binfmt "$held" || fail "this kernel gives a user namespace no binfmt_misc of its own"
if [ "$qemu" != - ]; then
    printf ":zuk-i386:M::%s:%s:%s:F\n" "$magic" "$mask" "$qemu" >"$held/register" ||
        fail "$qemu cannot be registered as the i386 handler"
fi
# The mount of the userland itself, made read-only last (the mounts on it keep their own flags).
[ -z "$read_only" ] || mount --bind "$root" "$root" || fail "$root cannot be bound"
mount -t proc proc "$root/proc" || fail "no /proc of its own in $root"
mount --rbind /dev "$root/dev" && mount --rbind /sys "$root/sys" || fail "/dev or /sys cannot be bound into $root"
mount -t tmpfs -o mode=1777 zuk-tmp "$root/tmp" && mkdir "$root/tmp/.X11-unix" &&
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || fail "no /tmp of its own in $root"
# Each folder at its path, also below /tmp (in the own /tmp of the userland).
echo "$binds" | while IFS= read -r path; do
    [ -n "$path" ] || continue
    { [ -d "$root$path" ] || mkdir -p "$root$path"; } && mount --rbind "$path" "$root$path" || exit 1
done || fail "the folders to bind cannot be bound into $root"
[ -z "$read_only" ] || mount -o remount,bind,ro "$root" || fail "$root cannot be made read-only"
exec chroot "$root" "$@"
'

dir=$(mktemp -d "${TMPDIR:-/tmp}/zuk-ns.XXXXXX") || exit 1
mkfifo "$dir/go" && mkdir "$dir/binfmt" || exit 1
upid=
trap '[ -n "$upid" ] && kill "$upid" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT HUP
# Started in the background, yet with this script's input (the shell would give it /dev/null).
exec 6<&0
unshare --user --mount --pid --fork --kill-child sh -c "$inner" sh "$qemu" "$root" "$binds" "$magic" "$mask" "$read_only" "$dir/binfmt" "$@" \
    3<"$dir/go" <&6 &
upid=$!
exec 5>"$dir/go"
# The maps are written once unshare is in its namespace.
mine=$(readlink /proc/self/ns/user)
tries=0
while [ "$(readlink "/proc/$upid/ns/user" 2>/dev/null)" = "$mine" ]; do
    tries=$((tries + 1))
    kill -0 "$upid" 2>/dev/null && [ $tries -lt 600 ] || { echo "i386_namespace.sh: unshare made no user namespace" >&2; exit 77; }
    sleep 0.05
done
if ! echo "0 0 65536" >"/proc/$upid/uid_map" || ! echo "0 0 65536" >"/proc/$upid/gid_map"; then
    echo "i386_namespace.sh: the user namespace's users cannot be mapped" >&2
    exit 77
fi
echo go >&5
exec 5>&-
wait "$upid"
status=$?
upid=
exit $status
