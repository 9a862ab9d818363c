// Test helper: runs one operation of the Windows platform interface, the
// launcher's own code, and prints its result as one UTF-8 line:
//   PlatformProbe folder                  the application folder
//   PlatformProbe exists PATH             1 or 0
//   PlatformProbe env NAME                [value]
//   PlatformProbe launch STYLE LINE       the process ID
//   PlatformProbe held STYLE LINE         starts LINE and lets it end; then
//                                         whether the wait's open finds the
//                                         program and whether its wait
//                                         returns: "open 1 wait 1"
//   PlatformProbe message CODE            the system's wording of the error
//                                         code, as every Windows program of
//                                         the project gives it
// A PlatformError prints "error: " and its text, with exit code 1.
#include <windows.h>

#include <string>

#include "libs/windows/WideText.h"
#include "backends/windows/WinPlatform.h"
#include "backends/windows/WinProcessOps.h"

namespace {

void Print(const std::string& text) {
    const std::string line = text + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    const std::string first = argc > 2 ? zuk::WideToUtf8(argv[2]) : std::string();
    zuk::WinPlatform platform;
    try {
        if (command == L"folder") {
            Print(platform.ApplicationFolder());
        } else if (command == L"exists" && argc == 3) {
            Print(platform.FileExists(first) ? "1" : "0");
        } else if (command == L"env" && argc == 3) {
            Print('[' + platform.GetEnvironmentValue(first) + ']');
        } else if (command == L"message" && argc == 3) {
            Print(zuk::SystemMessage(std::stoul(first)));
        } else if (command == L"launch" && argc == 4) {
            Print(std::to_string(platform.LaunchProgram(zuk::WideToUtf8(argv[3]), std::stoi(first))));
        } else if (command == L"held" && argc == 4) {
            const std::int32_t id = platform.LaunchProgram(zuk::WideToUtf8(argv[3]), std::stoi(first));
            // Until the program has ended; once it has, only the launcher's
            // own hold keeps the system from forgetting it.
            if (const HANDLE watch = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id))) {
                WaitForSingleObject(watch, 30000);
                CloseHandle(watch);
            }
            zuk::WinProcessOps processes;
            const zuk::ProcessHandle opened = processes.Open(id);
            const bool waited = opened != 0 && processes.Wait(opened);
            if (opened != 0) processes.Close(opened);
            Print("open " + std::to_string(opened != 0) + " wait " + std::to_string(waited));
        } else {
            return 2;
        }
    } catch (const zuk::PlatformError& error) {
        Print(std::string("error: ") + error.what());
        return 1;
    }
    return 0;
}
