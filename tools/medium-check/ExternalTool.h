// Runs a program of this system to its end, without a shell.
#pragma once

#include <string>
#include <vector>

namespace zuk::mediumcheck {

struct ToolOutcome {
    int exitStatus = -1;  // -1: it did not end normally
    std::string output;   // standard output and standard error together
};

// argv[0] is the program's path. Throws std::runtime_error when it cannot be started.
ToolOutcome RunTool(const std::vector<std::string>& argv, const std::string& outputFile);

}  // namespace zuk::mediumcheck
