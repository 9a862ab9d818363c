#!/bin/sh
# Desktops that follow the freedesktop convention for software on media run
# this file with /bin/sh when the medium is mounted, so it needs no execute
# bit of its own. It starts Setup from the medium's root folder.
#
# A medium mounted with "noexec" (the usual default for removable media) or
# copied without execute bits cannot run Setup; the user is told so instead
# of the click doing nothing at all.

here=${0%/*}
[ "$here" != "$0" ] || here=.
here=$(cd "$here" && pwd)
setup=$here/Setup

cannot_run() {
    sh "$here/Utils/show-message" --error "Zukora" "Não foi possível iniciar o programa Setup desta mídia:
$setup

A mídia está montada sem permissão para executar programas
(opção noexec), ou o arquivo Setup não tem permissão de execução.

Monte a mídia com permissão de execução, ou copie o conteúdo dela
para uma pasta local, e inicie o Setup de lá."
    exit 126
}

# On a noexec mount the kernel already refuses X_OK, so this test catches
# both cases; running it and looking for 126 covers what the test missed.
[ -f "$setup" ] && [ -x "$setup" ] || cannot_run
"$setup" "$@"
status=$?
[ "$status" -ne 126 ] || cannot_run
exit "$status"
