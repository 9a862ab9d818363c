// An unpacking button's archive as the button needs it ("Descompactar
// Simulador" on the Zukora medium): for Windows an archive that the medium's
// unzip.exe unpacks (judged by the same reader, and told in the tool's
// words), for Linux a readable ZIP whose entries all stay inside the target
// folder; on both with the button's program (zuk.exe) at its top level (the
// launcher looks for exactly that file after unpacking) and, for Linux, a
// program the launcher can run: that file itself when it is a Linux program,
// else its Linux namesake without .exe (zuk) beside it.
#pragma once

#include <string>

#include "tools/medium-check/CheckResult.h"
#include "tools/medium-check/MediumTree.h"

namespace zuk::mediumcheck {

// Adds what is wrong with the archive at `file` (found on the view, shown
// as `shown`) to the system's result.
void CheckUnpackArchive(const View& view, const std::string& file, const std::string& shown, const std::string& program,
                        SystemResult& result);

}  // namespace zuk::mediumcheck
