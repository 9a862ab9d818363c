// The medium's unzip tool for Linux: Utils/unzip ARCHIVE [-d FOLDER], as
// medium/unzip/Tool.h describes it; the same tool as Utils\unzip.exe.
#include <string>
#include <vector>

#include "medium/linux/unzip/MessageOutput.h"
#include "medium/linux/unzip/PosixUnzipSystem.h"
#include "medium/unzip/Tool.h"

int main(int argc, char** argv) {
    using namespace zuk::unzip;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    MessageOutput output;
    PosixUnzipSystem system;
    return RunUnzipTool(arguments, system, output);
}
