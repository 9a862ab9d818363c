// Loaded into every program that a test starts with LD_PRELOAD, it notes the
// program and the arguments it received, as the kernel handed them over,
// before the program runs: a record of each start below a launcher, also of
// the programs on a read-only disc that no recorder can stand in for.
//
// The record goes to the file that ZUK_EXEC_LOG names, in the recorders'
// format (tests/e2e_linux/setup_on_x.py, read_calls): "#call " and the
// program's file, a newline, each argument (argv[0] first) followed by a NUL,
// and "\n#end\n". One write of the whole record onto a file opened for
// appending, so that records of programs running side by side never mix.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void NoteStart(int argc, char** argv, char**) {
    const char* log = std::getenv("ZUK_EXEC_LOG");
    if (log == nullptr || *log == '\0') return;
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
    if (length <= 0) return;
    std::string record = "#call ";
    record.append(exe, static_cast<size_t>(length));
    record += '\n';
    for (int i = 0; i < argc; ++i) {
        record += argv[i];
        record += '\0';
    }
    record += "\n#end\n";
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!write(fd, record.data(), record.size());
    close(fd);
}

}  // namespace
