// What a medium check found, kept apart from how it is shown: one row per
// button in the window's order, then the medium's own files, each with a
// result for Windows and one for Linux.
#pragma once

#include <string>
#include <vector>

namespace zuk::mediumcheck {

enum class System { Windows, Linux };

// One file that a row needs on one system.
struct FileNeed {
    std::string role;      // "programa", "documento", "arquivo", "ícone"
    std::string path;      // relative to the medium's root in the system's own form, or a system program
    bool onMedium = true;  // false: a program of the system itself, not looked for
    std::string problem;   // empty when the file is there as it should be
};

struct SystemResult {
    bool applies = true;  // false: the row means nothing on this system
    std::vector<FileNeed> files;
    std::vector<std::string> problems;  // besides the files' own (the archive's contents, ...)

    std::vector<std::string> AllProblems() const;
    bool Ok() const { return AllProblems().empty(); }
};

struct Row {
    std::string id;           // the button's name (cmdreadme, ...) or the part of the medium
    std::string caption;      // what a person reads: the button's caption
    std::string commandLine;  // what Windows receives for a medium at D:\; empty for no button
    SystemResult windows;
    SystemResult linux;
};

struct CheckResult {
    std::string medium;  // as given on the command line
    bool image = false;
    std::vector<Row> rows;

    bool Ok() const;
};

}  // namespace zuk::mediumcheck
