#!/bin/sh
# Exits 0 when this machine runs 32-bit x86 programs, 1 when it does not.
# Some kernels and hypervisors leave the 32-bit mode out (the program then
# fails with "Exec format error"), and Wine cannot run a 32-bit Windows
# program there either. Tried with the smallest i386 program there is: an
# ELF header, one program header and the three instructions of exit(7).
set -u
probe=$(mktemp "${TMPDIR:-/tmp}/zuk-i386.XXXXXX") || exit 1
trap 'rm -f "$probe"' EXIT
printf '\177\105\114\106\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000\270\001\000\000\000\273\007\000\000\000\315\200' > "$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
[ $? -eq 7 ]
