#include "platform/linux/posix/CommandLineSplit.h"

#include "platform/linux/posix/PosixPath.h"

namespace zuk {

namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kExe = ".exe";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where a program named by an unquoted ".exe" path ends, or npos.
std::size_t EndOfExeProgram(std::string_view line) {
    for (std::size_t at = 0; at + kExe.size() <= line.size(); ++at) {
        const std::size_t end = at + kExe.size();
        if (EqualsIgnoringCase(line.substr(at, kExe.size()), kExe) && (end == line.size() || IsBlank(line[end])))
            return end;
    }
    return std::string_view::npos;
}

// Windows reads a command line only up to its first NUL; a path or argument
// cannot hold one, and exec would cut it there silently.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

SplitLine SplitCommandLine(std::string_view line) {
    line = UpToNul(line);
    const auto start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);

    std::string_view program;
    std::string_view rest;
    if (line.front() == kQuote) {
        const auto close = line.find(kQuote, 1);
        program = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        if (close != std::string_view::npos) rest = line.substr(close + 1);
    } else {
        auto end = EndOfExeProgram(line);
        if (end == std::string_view::npos) end = line.find_first_of(kBlanks);
        program = line.substr(0, end);
        if (end != std::string_view::npos && end < line.size()) rest = line.substr(end + 1);
    }
    return {std::string(program), SplitArguments(rest)};
}

std::vector<std::string> SplitArguments(std::string_view text) {
    text = UpToNul(text);
    std::vector<std::string> arguments;
    std::string current;
    bool started = false;  // an argument is open, even if it is still empty (as after "")
    bool quoted = false;

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && IsBlank(c)) {
            if (started) arguments.push_back(std::move(current));
            current.clear();
            started = false;
            ++i;
            continue;
        }
        started = true;
        if (c == kBackslash) {
            std::size_t run = 0;
            while (i + run < text.size() && text[i + run] == kBackslash) ++run;
            const bool beforeQuote = i + run < text.size() && text[i + run] == kQuote;
            current.append(beforeQuote ? run / 2 : run, kBackslash);
            i += run;
            if (beforeQuote && run % 2 == 1) {
                current += kQuote;
                ++i;
            }
            // An even run leaves the quote to the next round, where it delimits.
            continue;
        }
        if (c == kQuote) {
            if (quoted && i + 1 < text.size() && text[i + 1] == kQuote) {
                current += kQuote;
                ++i;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (started) arguments.push_back(std::move(current));
    return arguments;
}

}  // namespace zuk
