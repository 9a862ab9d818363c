#include "core/interfaces/CommandLineRule.h"

#include <algorithm>

#include "libs/text/AsciiCase.h"
#include "libs/text/PathNames.h"

namespace zuk {

namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kExe = ".exe";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsExeAt(std::string_view text, std::size_t at) {
    return at + kExe.size() <= text.size() && text::EqualsIgnoringAsciiCase(text.substr(at, kExe.size()), kExe);
}

// End of the longest text before the first quote that ends in ".exe"
// followed by a blank, a tab or the end of the line; npos when there is none.
std::size_t EndOfLongestExeCandidate(std::string_view line) {
    const std::size_t firstQuote = line.find(kQuote);
    const std::size_t limit = firstQuote == std::string_view::npos ? line.size() : firstQuote;
    std::size_t found = std::string_view::npos;
    for (std::size_t at = 0; at + kExe.size() <= limit; ++at) {
        const std::size_t end = at + kExe.size();
        if (IsExeAt(line, at) && (end == line.size() || IsBlank(line[end]))) found = end;
    }
    return found;
}

}  // namespace

std::string_view TextUpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

ProgramPart FindProgramPart(std::string_view commandLine) {
    const std::string_view line = TextUpToNul(commandLine);
    if (!line.empty() && line.front() == kQuote) {
        const std::size_t close = line.find(kQuote, 1);
        if (close == std::string_view::npos) return {std::string(line.substr(1)), line.size(), true};
        return {std::string(line.substr(1, close - 1)), close + 1, true};
    }
    std::size_t end = EndOfLongestExeCandidate(line);
    if (end == std::string_view::npos) end = line.find_first_of(kBlanks);
    if (end == std::string_view::npos) end = line.size();
    return {std::string(line.substr(0, end)), end, false};
}

bool IsBareProgramName(std::string_view program) {
    return !text::StartsWithDrive(program) && std::none_of(program.begin(), program.end(), text::IsWindowsSeparator);
}

std::vector<std::string> SplitArguments(std::string_view text) {
    text = TextUpToNul(text);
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

std::string LineForProcessCreation(std::string_view commandLine, const ProgramPart& part) {
    const std::string_view line = TextUpToNul(commandLine);
    const std::string_view program = line.substr(0, std::min(part.end, line.size()));
    // A quote inside the text cannot be carried between quotes; such a text
    // names no file on Windows anyway.
    if (part.quoted || program.find_first_of(kBlanks) == std::string_view::npos ||
        program.find(kQuote) != std::string_view::npos)
        return std::string(line);
    std::string quoted;
    quoted.reserve(line.size() + 2);
    quoted += kQuote;
    quoted += program;
    quoted += kQuote;
    quoted += line.substr(program.size());
    return quoted;
}

}  // namespace zuk
