// File names compared the way the two systems and a careless copy treat
// them. Windows (NTFS, Joliet) ignores case but not accents; Linux ignores
// neither. A name typed without its accent, or stored decomposed (a letter
// followed by a combining mark, as some systems write it), is a different
// name on both, which is exactly the slip worth telling apart from "missing".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zuk::mediumcheck {

// The name with case folded as Windows folds it (text::WindowsNameKey), then every accented Latin-1
// letter made its base letter and combining marks (U+0300 to U+036F) dropped.
std::string FoldAccents(std::string_view utf8);

// Length in UTF-16 code units, the unit of Joliet's 64-character limit.
std::size_t Utf16Length(std::string_view utf8);

// Columns a text takes on a terminal: code points, combining marks not counted.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace zuk::mediumcheck
