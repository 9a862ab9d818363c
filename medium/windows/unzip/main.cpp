// The medium's unzip tool for Windows: unzip.exe ARCHIVE [-d FOLDER].
// Unpacks every entry of ARCHIVE into FOLDER (the current folder without
// -d), all or nothing, creating folders as needed, replacing the archive's
// files that are there and keeping the others, and never stops to ask:
// Setup waits for it. Lists each entry on its console as it goes; on failure
// prints one line saying why, leaves FOLDER as it was and ends with a
// non-zero status (see ExitStatus). Arguments come from the C runtime's wmain, split
// as every Windows C program splits its command line.
#include <windows.h>

#include <new>
#include <string>

#include "Console.h"
#include "Extract.h"

namespace {

using namespace zuk::unzip;

constexpr DWORD kLingerMs = 30000;

struct Request {
    std::wstring archive;
    std::wstring folder = L".";
};

bool Parse(int argc, wchar_t** argv, Request& request) {
    bool haveArchive = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"-d") {
            if (++i == argc) return false;
            request.folder = argv[i];
        } else if (arg == L"-o") {
            // Overwriting is what this tool always does; accepted for
            // command lines written for other unzip tools.
        } else if (!haveArchive && !arg.empty() && arg[0] != L'-') {
            request.archive = arg;
            haveArchive = true;
        } else {
            return false;
        }
    }
    return haveArchive && !request.folder.empty();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const Console console;
    Request request;
    if (!Parse(argc, argv, request)) {
        console.Error(L"uso: unzip ARQUIVO.zip [-d PASTA]");
        return kUsage;
    }
    Failure failure{kSuccess, {}};
    try {
        ExtractArchive(request.archive, request.folder, console);
        return kSuccess;
    } catch (const Failure& caught) {
        failure = caught;
    } catch (const std::bad_alloc&) {
        failure = {kCannotReadArchive, L"memória insuficiente"};
    }
    console.Error(L"unzip: " + failure.reason);
    if (console.OwnWindow()) {
        console.Error(L"Pressione uma tecla para fechar esta janela.");
        console.Linger(kLingerMs);
    }
    return failure.status;
}
