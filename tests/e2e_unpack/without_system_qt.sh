#!/bin/sh
# Runs a command as on a desktop that has no Qt: in a mount namespace of its
# own, /dev/null lies over every libQt6 file of the system and an empty
# folder over Qt's folders (plugins, translations). Everything else, the X
# server and the buses included, stays as it is. Needs the right to make a
# mount namespace (root, or a user namespace that allows it); says so on
# standard error and ends with status 77 where it cannot.
#
# usage: without_system_qt.sh COMMAND [ARGUMENT...]
if [ $# -eq 0 ]; then
    echo "usage: without_system_qt.sh COMMAND [ARGUMENT...]" >&2
    exit 2
fi
core=$(/sbin/ldconfig -p | sed -n 's/^[[:space:]]*libQt6Core\.so\.6 (libc6,x86-64) => //p' | head -n 1)
if [ -z "$core" ]; then
    echo "without_system_qt.sh: the system has no Qt 6 to hide" >&2
    exit 77
fi
libs=$(dirname "$(readlink -f "$core")")

# The namespace is made first, and only then the command runs, so that a
# system that refuses either is told apart from a command that failed.
unshare --mount --propagation private true 2>/dev/null || {
    echo "without_system_qt.sh: no mount namespace of our own can be made here" >&2
    exit 77
}
exec unshare --mount --propagation private sh -c '
    libs=$1
    shift
    for file in "$libs"/libQt6*; do
        [ -f "$file" ] && [ ! -L "$file" ] && { mount --bind /dev/null "$file" || exit 77; }
    done
    for folder in "$libs/qt6" /usr/share/qt6; do
        [ -d "$folder" ] && { mount -t tmpfs -o ro,size=4k zuk-no-qt "$folder" || exit 77; }
    done
    exec "$@"
' sh "$libs" "$@"
