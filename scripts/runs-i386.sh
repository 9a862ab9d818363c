#!/bin/sh
# Exits 0 when this machine's kernel runs 32-bit x86 programs itself, 1 when
# it does not, with the reason on standard error.
#
# Some kernels and hypervisors leave the 32-bit mode out (the program then
# fails with "Exec format error"), and Wine cannot run a 32-bit Windows
# program there either. Where an emulator (qemu-i386) is registered as the
# binfmt_misc handler for i386 programs, they run, but emulated, at a small
# fraction of the speed: that is not an answer of yes either.
#
# Tried with the smallest i386 program that can be watched while it runs: an
# ELF header, one program header and the instructions of write(1, "\n", 1),
# read(0, ...) and exit(7). While it waits on its input, the kernel names the
# file that it runs in /proc/PID/exe: the probe itself when the kernel runs
# it, the interpreter when binfmt_misc handed it to one. Then it is let go.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/zuk-i386.XXXXXX") || exit 1
probe=$dir/probe
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
printf '\177\105\114\106\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\176\000\000\000\176\000\000\000\005\000\000\000\000\020\000\000\152\012\270\004\000\000\000\273\001\000\000\000\211\341\272\001\000\000\000\315\200\270\003\000\000\000\061\333\315\200\270\001\000\000\000\273\007\000\000\000\315\200' > "$probe"
chmod +x "$probe"
mkfifo "$dir/in" "$dir/out" || exit 1

no() {
    echo "runs-i386.sh: this machine's kernel does not run 32-bit x86 programs: $*" >&2
    exit 1
}

# The probe's input and output are the two pipes, opened here in the order
# in which the started shell opens them. If it cannot be started, its
# output ends without a line.
"$probe" <"$dir/in" >"$dir/out" 2>/dev/null &
pid=$!
exec 3>"$dir/in" 4<"$dir/out"
if ! IFS= read -r line <&4; then
    wait "$pid"
    status=$?
    pid=
    no "an i386 program does not start (status $status)"
fi
exe=$(readlink "/proc/$pid/exe") || no "/proc/$pid/exe cannot be read"
printf 'x' >&3
exec 3>&-
wait "$pid"
status=$?
pid=
if [ "$exe" != "$(readlink -f "$probe")" ]; then
    no "an i386 program runs only through $exe (a binfmt_misc handler), emulated"
fi
[ "$status" -eq 7 ] || no "the i386 probe ended with status $status, not 7"
exit 0
