/*
 * Words why a file already found on the medium would not start. For Windows the first two bytes
 * decide; for Linux WhyNotRunnable decides, and the mode bits only choose the message.
 */
#include "tools/medium-check/ProgramChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tools/medium-check/MediumTree.h"
#include "backends/posix/ProgramResolver.h"
#include "libs/posix/ErrnoText.h"

namespace zuk::mediumcheck {

std::string WindowsProgramProblem(const std::string& file, const std::string& shown) {
    if (IsWindowsProgram(FileHead(file, 2))) return {};
    return shown + " não é um programa Windows";
}

std::string LinuxProgramProblem(const std::string& file, const std::string& shown) {
    const auto why = WhyNotRunnable(file);
    if (!why) return {};
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return shown + ": " + ErrnoText(errno);
    // An execute bit may be set for others only: with mode 0601 the owner passes the bit test, but
    // access() refuses.
    if (S_ISREG(info.st_mode) && ((info.st_mode & 0111) == 0 || ::access(file.c_str(), X_OK) != 0))
        return shown + " sem permissão de execução";
    if (S_ISREG(info.st_mode)) return shown + " não é um programa Linux (nem ELF nem script #!)";
    return shown + ": " + *why;
}

}  // namespace zuk::mediumcheck
