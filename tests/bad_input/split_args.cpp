// The Linux splitter's reading of command lines, in the records the Windows
// oracle writes. Usage: split_args arguments|command-lines|started INPUT OUTPUT
//   arguments:     each line is argument text; the record is SplitArguments.
//   command-lines: each line is a whole command line; the record is the
//                  program followed by the arguments, from SplitCommandLine.
//   started:       each line is a whole command line; the record is the file
//                  name of the program part when it names a regular file of
//                  the current folder, as the program would be started, else "".
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bad_input_programs/JsonStrings.h"
#include "backends/posix/CommandLineSplit.h"

namespace {

std::vector<std::string> CommandLineRecord(std::string_view line) {
    zuk::SplitLine split = zuk::SplitCommandLine(line);
    std::vector<std::string> items{std::move(split.program)};
    items.insert(items.end(), split.arguments.begin(), split.arguments.end());
    return items;
}

bool IsRegularFile(std::string_view name) {
    struct stat info {};
    return ::stat(std::string(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> StartedRecord(std::string_view line) {
    const zuk::SplitLine split = zuk::SplitCommandLine(line);
    return {IsRegularFile(split.program) ? split.program : std::string()};
}

int Fail(const char* what, int error) {
    std::fprintf(stderr, "split_args: %s: %s\n", what, std::strerror(error));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 4 ? argv[1] : "";
    if (mode != "arguments" && mode != "command-lines" && mode != "started") {
        std::fprintf(stderr, "usage: split_args arguments|command-lines|started INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[2], std::ios::binary);
    if (!input) return Fail(argv[2], errno);
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};

    std::string records;
    for (const std::string_view line : zuk::test::SplitRecords(text))
        records += zuk::test::JsonStringArray(mode == "arguments"       ? zuk::SplitArguments(line)
                                              : mode == "command-lines" ? CommandLineRecord(line)
                                                                        : StartedRecord(line));

    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    if (!output) return Fail(argv[3], errno);
    output << records;
    output.close();
    if (!output) return Fail(argv[3], errno);
    return 0;
}
