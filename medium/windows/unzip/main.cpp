// The medium's unzip tool for Windows: unzip.exe ARCHIVE [-d FOLDER], as
// medium/unzip/Tool.h describes it. Arguments come from the C runtime's
// wmain, split as every Windows C program splits its command line.
#include <string>
#include <vector>

#include "medium/windows/unzip/Console.h"
#include "medium/unzip/Tool.h"
#include "medium/windows/unzip/WinUnzipSystem.h"
#include "libs/windows/WideText.h"

int wmain(int argc, wchar_t** argv) {
    using namespace zuk::unzip;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(zuk::WideToUtf8(argv[i]));
    Console console;
    WinUnzipSystem system;
    return RunUnzipTool(arguments, system, console);
}
