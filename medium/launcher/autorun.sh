#!/bin/sh
# Desktops that follow the freedesktop convention for software on media run
# this file with /bin/sh when the medium is mounted, so it needs no execute
# bit of its own. It starts Setup from the medium's root folder.
#
# Whatever keeps Setup from starting is shown in a message window, since a
# desktop shows nobody what a program writes on its standard error, and the
# exit status is not 0:
# - a medium mounted with "noexec" (the usual default for removable media) or
#   copied without execute bits, or a C library older than Setup needs: 126;
# - anything else that ends Setup before or without its own report (a
#   library missing, broken or too new for the system, the loader's own
#   errors, a crash): Setup's own status, with what it wrote on standard
#   error as the reason.
# Setup reports the errors that it catches itself in a box of its own and
# then ends with status 70, which neither the loader (1, 127) nor the shell
# (126, 127) nor a signal (above 128) gives; only those are not reported
# twice. Status 1, in particular, is the loader's "version not found".

# The caption of the message window: the medium's own. This line, built_qt
# and desktop_setup below are written in when the medium is built
# (tools/medium-description/make_menu.py autorun).
title=Zukora

here=${0%/*}
[ "$here" != "$0" ] || here=.
here=$(cd "$here" && pwd)
setup=$here/Setup
# The Setup that runs, as the choice of Qt below makes it.
run=$setup

# The systems that Setup runs on, and the C library it needs at the least,
# which the check below compares with the system's.
needed_glibc=2.35
needs="O Setup do Linux precisa de um sistema de 64 bits (x86-64) com a
glibc $needed_glibc ou mais nova e a libstdc++ do GCC 12 ou mais nova
(Ubuntu 22.04, Debian 12, Fedora 36 ou mais novos), com o X11 ou o Wayland."
setup_reported=70

show_error() { # TEXT
    sh "$here/Utils/show-message" --error "$title" "Não foi possível iniciar o programa Setup desta mídia:
$run

$1"
}

cannot_run() {
    show_error "A mídia está montada sem permissão para executar programas
(opção noexec), ou o arquivo Setup não tem permissão de execução.

Monte a mídia com permissão de execução, ou copie o conteúdo dela
para uma pasta local, e inicie o Setup de lá."
    exit 126
}

if [ ! -f "$setup" ]; then
    show_error "O arquivo Setup não está nesta mídia."
    exit 127
fi
# On a noexec mount the kernel already refuses X_OK, so this test catches
# both cases; running it and looking for 126 covers what the test missed.
[ -x "$setup" ] || cannot_run

# A C library older than the one Setup is built for makes the loader end it
# with a line that names a symbol version, not the system; the version is
# told here in the user's terms before anything runs. A system whose getconf
# names no glibc (another C library) is left to the loader's own words.
glibc=$(getconf GNU_LIBC_VERSION 2>/dev/null)
case $glibc in
"glibc "[0-9]*.[0-9]*)
    have=${glibc#glibc }
    have_major=${have%%.*}
    have_minor=${have#*.}
    have_minor=${have_minor%%[!0-9]*}
    if [ "$have_major" -lt "${needed_glibc%%.*}" ] ||
        { [ "$have_major" -eq "${needed_glibc%%.*}" ] && [ "${have_minor:-0}" -lt "${needed_glibc#*.}" ]; }; then
        show_error "Este sistema tem a glibc $have, mais antiga que a glibc $needed_glibc de que o Setup precisa.

$needs"
        exit 126
    fi
    ;;
esac

# Which Qt Setup runs on is decided here, and nowhere else. The desktop's own
# Qt 6 is taken when it can run Setup:
# - libQt6Core, libQt6Gui and libQt6Widgets are where the loader finds them
#   for a program without a run path (the first folder of LD_LIBRARY_PATH
#   that holds each, else the system's library cache), all three in one
#   folder;
# - libQt6Core's file is named for its version, 6.MINOR[.PATCH], with MINOR
#   at least the minor version of the Qt that Setup is built with (built_qt;
#   the build writes it and desktop_setup into this file);
# - that Qt's plugin folder, qt6/plugins beside its libraries (where Debian,
#   Ubuntu, Fedora, openSUSE and Arch put it), holds the platform plugin of
#   the session: "wayland" where a Wayland compositor is named
#   (WAYLAND_DISPLAY, or XDG_SESSION_TYPE=wayland), "xcb" otherwise.
# Then the launcher built for the desktop's Qt runs (desktop_setup: the same
# program, with no run path and no qt.conf beside it, bound at its start to
# every symbol it uses), on the desktop's libraries and plugins only; should
# the loader refuse it after all (status 127: a library or a symbol missing),
# Setup runs instead. Otherwise Setup runs on the Qt that the medium brings in
# lib/, which its run path and qt.conf name. Never a mix: each finds only its
# own Qt. Nothing is read from the medium for the choice. The user's
# environment is not changed for either; the programs that Setup starts see
# it as it is.
built_qt=none
desktop_setup=$here/lib/desktop-qt/Setup
ldconfig=
for tool in /sbin/ldconfig /usr/sbin/ldconfig "$(command -v ldconfig 2>/dev/null)"; do
    [ -n "$tool" ] && [ -x "$tool" ] && { ldconfig=$tool; break; }
done
library_file() { # SONAME: where the loader finds it for a program without a run path
    set -f
    old_ifs=$IFS
    IFS=':;'
    for folder in ${LD_LIBRARY_PATH-}; do
        if [ -n "$folder" ] && [ -f "$folder/$1" ]; then
            IFS=$old_ifs
            set +f
            printf '%s\n' "$folder/$1"
            return 0
        fi
    done
    IFS=$old_ifs
    set +f
    [ -n "$ldconfig" ] || return 1
    # "	libQt6Core.so.6 (libc6,x86-64) => /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"
    "$ldconfig" -p 2>/dev/null | while IFS= read -r line; do
        line=${line#"${line%%[! 	]*}"}
        case $line in "$1 (libc6,x86-64"*") => /"*)
            printf '%s\n' "${line#*) => }"
            break
            ;;
        esac
    done
}
desktop_qt_fits() {
    [ -f "$desktop_setup" ] || return 1
    qt_folder=
    for part in Core Gui Widgets; do
        found=$(library_file "libQt6$part.so.6")
        [ -n "$found" ] && [ -f "$found" ] || return 1
        [ -z "$qt_folder" ] || [ "${found%/*}" = "$qt_folder" ] || return 1
        qt_folder=${found%/*}
    done
    core=$(readlink -f "$qt_folder/libQt6Core.so.6") || return 1
    version=${core##*/libQt6Core.so.}
    case $version in 6.[0-9]*) ;; *) return 1 ;; esac
    minor=${version#6.}
    minor=${minor%%.*}
    built_minor=${built_qt#6.}
    built_minor=${built_minor%%.*}
    case $minor$built_minor in '' | *[!0-9]*) return 1 ;; esac
    [ "${built_qt%%.*}" = 6 ] && [ "$minor" -ge "$built_minor" ] || return 1
    platforms=${core%/*}/qt6/plugins/platforms
    if [ -n "${WAYLAND_DISPLAY-}" ] || [ "${XDG_SESSION_TYPE-}" = wayland ]; then
        [ -f "$platforms/libqwayland-generic.so" ] || [ -f "$platforms/libqwayland.so" ]
    else
        [ -f "$platforms/libqxcb.so" ]
    fi
}
if desktop_qt_fits; then
    run=$desktop_setup
fi

# From a disc, the medium's Qt is read as a disc likes it. Loading lib/ from
# the medium reads 20 MB of it in some 300 pieces all over the disc, and on
# a CD every jump between them costs a tenth of a second. lib/start.tar.xz,
# the start pack, holds Setup, qt.conf and lib/ (but ICU's data) in one file
# of 8.5 MB, which is read in one pass and unpacked into a new folder of the
# user's own (mktemp -d: no one else can write there) in XDG_RUNTIME_DIR,
# memory of the user's session, else in TMPDIR or /tmp. lib/'s other files
# are linked there from the medium. The copy of Setup runs from that folder
# and is told the medium's root (--medium); the folder goes when Setup ends.
# Unpacking takes half a second of processor time, so where the medium's
# lib/ is in memory already (a copy just made, a start before this one that
# loaded it), which fincore of util-linux tells without reading the file,
# Setup runs from the medium itself. So it does where the pack or xz is
# missing, the unpacking fails, or the copy cannot run there (a noexec
# folder: 126; the loader: 127). Not for the desktop's Qt, which reads next
# to nothing from the medium.
start_pack=$here/lib/start.tar.xz
unpacked=
remove_unpacked() {
    [ -z "$unpacked" ] || rm -rf "$unpacked"
    unpacked=
}
# The copy goes as this script ends. Ended by a signal (the session closing), the
# script leaves it to Setup, which is ending too, and to the session, which
# empties XDG_RUNTIME_DIR.
trap remove_unpacked EXIT
lib_in_memory() {
    command -v fincore >/dev/null 2>&1 || return 1
    # "RES SIZE" in bytes; the largest of the libraries stands for them all.
    # shellcheck disable=SC2046
    set -- $(fincore --bytes --noheadings --output RES,SIZE "$here/lib/libQt6Gui.so.6" 2>/dev/null)
    [ $# -eq 2 ] || return 1
    case $1$2 in '' | *[!0-9]*) return 1 ;; esac
    [ "$2" -gt 0 ] && [ $(($1 * 2)) -ge "$2" ]
}
unpack_start_pack() {
    [ -f "$start_pack" ] && command -v xz >/dev/null 2>&1 && command -v tar >/dev/null 2>&1 || return 1
    ! lib_in_memory || return 1
    for base in "${XDG_RUNTIME_DIR-}" "${TMPDIR:-/tmp}"; do
        [ -n "$base" ] && [ -d "$base" ] && [ -w "$base" ] &&
            unpacked=$(mktemp -d "$base/zukora-start.XXXXXX" 2>/dev/null) && break
        unpacked=
    done
    [ -n "$unpacked" ] || return 1
    { xz -dc "$start_pack" || : >"$unpacked/.unpacking-failed"; } | tar -xf - -C "$unpacked" &&
        [ ! -e "$unpacked/.unpacking-failed" ] && [ -f "$unpacked/Setup" ] && [ -d "$unpacked/lib" ] || {
        remove_unpacked
        return 1
    }
    for file in "$here"/lib/*; do
        [ -e "$unpacked/lib/${file##*/}" ] || ln -s "$file" "$unpacked/lib/${file##*/}" || {
            remove_unpacked
            return 1
        }
    done
}

# Setup's standard error goes to a file, so that its last words can be shown
# when it fails to start, and is passed on once Setup has ended. The file is
# unlinked at once and read back through a second descriptor, so nothing is
# left behind however this script ends. The programs that Setup starts
# inherit that file, not a pipe that would keep this script waiting for them.
start_setup() { # PROGRAM [ARGUMENT...]
    said=
    if errors=$(mktemp "${TMPDIR:-/tmp}/zukora-setup.XXXXXX" 2>/dev/null) &&
        exec 3>"$errors" 4<"$errors"; then
        rm -f "$errors"
        "$@" 2>&3 3>&- 4<&-
        status=$?
        said=$(cat <&4)
        exec 3>&- 4<&-
        [ -z "$said" ] || printf '%s\n' "$said" >&2
    else
        [ -z "$errors" ] || rm -f "$errors"
        "$@"
        status=$?
    fi
}
if [ "$run" = "$setup" ] && unpack_start_pack; then
    start_setup "$unpacked/Setup" --medium "$here" "$@"
    remove_unpacked
    case $status in 126 | 127) start_setup "$setup" "$@" ;; esac
else
    start_setup "$run" "$@"
    if [ "$status" -eq 127 ] && [ "$run" = "$desktop_setup" ]; then
        run=$setup
        start_setup "$run" "$@"
    fi
fi

case $status in
0 | "$setup_reported") ;; # ended by the user, or after Setup's own report
126) cannot_run ;; # the kernel refused to run it after all
129 | 130 | 143) ;; # ended from outside: the session closing, Ctrl-C, kill
*)
    if [ "$status" -gt 128 ]; then
        how="O programa terminou com o sinal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))."
    else
        how="O programa terminou com o código $status."
    fi
    last=$(printf '%s\n' "$said" | tail -n 12)
    show_error "$how${last:+
O sistema informou:
$last}

$needs"
    ;;
esac
exit "$status"
