/*
 * Turns the command line into a request, runs ExtractArchive on it and turns the outcome into an
 * exit status. A Failure or a lack of memory ends here as one line of text; other exceptions pass
 * through to the caller.
 */
#include "medium/unzip/Tool.h"

#include <new>

#include "medium/unzip/Extract.h"
#include "medium/unzip/Failure.h"

namespace zuk::unzip {

namespace {

struct Request {
    std::string archive;
    std::string folder = ".";
};

bool Parse(const std::vector<std::string>& arguments, Request& request) {
    bool haveArchive = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "-d") {
            // -d takes the next argument whatever it looks like, and a later -d replaces an
            // earlier one.
            if (++i == arguments.size()) return false;
            request.folder = arguments[i];
        } else if (arg == "-o") {
            // Overwriting is what this tool always does; accepted for
            // command lines written for other unzip tools.
        } else if (!haveArchive && !arg.empty() && arg[0] != '-') {
            request.archive = arg;
            haveArchive = true;
        } else {
            return false;
        }
    }
    // An empty folder name is refused, while no -d at all keeps the "." of Request.
    return haveArchive && !request.folder.empty();
}

}  // namespace

int RunUnzipTool(const std::vector<std::string>& arguments, UnzipSystem& system, ToolOutput& output) {
    Request request;
    if (!Parse(arguments, request)) {
        output.Error("uso: unzip ARQUIVO.zip [-d PASTA]");
        return kUsage;
    }
    Failure failure{kSuccess, {}};
    try {
        ExtractArchive(request.archive, request.folder, system, output);
        return kSuccess;
    } catch (const Failure& caught) {
        failure = caught;
    } catch (const std::bad_alloc&) {
        // The status is the same whichever step ran out of memory.
        failure = {kCannotReadArchive, "memória insuficiente"};
    }
    const std::string line = "unzip: " + failure.reason;
    output.Error(line);
    output.ShowFailure(line);
    return failure.status;
}

}  // namespace zuk::unzip
