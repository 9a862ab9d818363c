#!/bin/sh
# Runs a command as on a desktop that has no unzip program: in a mount
# namespace of its own, /dev/null lies over every unzip of the system's
# program folders, which are then no runnable files. Needs the right to make
# a mount namespace; says so on standard error and ends with status 77 where
# it cannot.
#
# usage: without_system_unzip.sh COMMAND [ARGUMENT...]
if [ $# -eq 0 ]; then
    echo "usage: without_system_unzip.sh COMMAND [ARGUMENT...]" >&2
    exit 2
fi
unshare --mount --propagation private true 2>/dev/null || {
    echo "without_system_unzip.sh: no mount namespace of our own can be made here" >&2
    exit 77
}
exec unshare --mount --propagation private sh -c '
    for file in /usr/bin/unzip /bin/unzip /usr/local/bin/unzip /usr/sbin/unzip /sbin/unzip; do
        [ -f "$file" ] && [ ! -L "$file" ] && { mount --bind /dev/null "$file" || exit 77; }
    done
    exec "$@"
' sh "$@"
