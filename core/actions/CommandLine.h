// Command lines are joined from pieces, left to right, with nothing between
// them. Only the pieces decide where quotes and blanks go.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/interfaces/Platform.h"

namespace zuk {

inline constexpr char kQuote = '"';

enum class PieceKind {
    Literal,            // text used as it stands
    ApplicationFolder,  // asked of the platform at this very place
    EnvironmentValue,   // text names the variable; its value, empty or not
    QuoteCharacter,     // one double quote
};

struct Piece {
    PieceKind kind;
    std::string_view text = {};
};

std::string JoinPieces(Platform& platform, std::span<const Piece> pieces);

// Replaces each pair of backslashes by one, scanning once from the left and
// resuming behind each replaced pair: a run of 2k-1 or 2k becomes k.
std::string CollapseBackslashes(std::string_view text);

}  // namespace zuk
