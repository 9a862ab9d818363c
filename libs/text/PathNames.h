// Path names as the launcher, its medium and their tools read and build
// them. The launcher composes Windows-style names on every system, and the
// medium's archive and tools take names meant for Windows, so what a drive
// and an absolute name are follows Windows' rule everywhere; only the
// separator that a join puts in is the caller's (a POSIX caller passes "/").
#pragma once

#include <string>
#include <string_view>

namespace zuk::text {

inline constexpr char kWindowsSeparator = '\\';
inline constexpr char kPosixSeparator = '/';

// Either slash: Windows reads both as separators.
constexpr bool IsWindowsSeparator(char c) { return c == '\\' || c == '/'; }

// An ASCII letter and a colon at the start ("C:", "C:\x", "C:x"). "C:x" is
// relative to drive C's own current folder, not to the current folder.
bool StartsWithDrive(std::string_view name);

// A name that does not lie below the folder it is read in, by Windows' rule:
// it names a drive ("C:\x", "C:x"), or it starts with a separator (one: the
// root of the current drive; two: a network share or a device path).
bool IsAbsoluteName(std::string_view name);

// The folder, one separator, and the name. A folder that already ends with
// the separator, as a root does ("D:\", "/"), gets no second one, so
// "D:\" and "ZUK" give "D:\ZUK". An empty folder stands for the root:
// "" and "ZUK" give "\ZUK". The name is taken as it stands.
std::string JoinPath(std::string_view folder, std::string_view name, char separator);

}  // namespace zuk::text
