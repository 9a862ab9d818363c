// Whether a file found on the medium can run as a program on its system:
// on Windows a program starts with "MZ"; on Linux it runs natively by the
// launcher's own rule (execute bit, ELF or "#!").
#pragma once

#include <string>

namespace zuk::mediumcheck {

// Empty text when the file is a Windows program; else what is wrong with it.
std::string WindowsProgramProblem(const std::string& file, const std::string& shown);

// Empty text when the launcher on Linux would run the file itself; else
// what is wrong with it ("sem permissão de execução", ...).
std::string LinuxProgramProblem(const std::string& file, const std::string& shown);

}  // namespace zuk::mediumcheck
