// Command lines are joined from the menu's pieces (core/menu/Menu.h), left to
// right, with nothing between them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/interfaces/Platform.h"
#include "core/menu/Menu.h"

namespace zuk {

inline constexpr char kQuote = '"';

std::string JoinPieces(Platform& platform, std::span<const Piece> pieces);

// Replaces each pair of backslashes by one, scanning once from the left and
// resuming behind each replaced pair: a run of 2k-1 or 2k becomes k.
std::string CollapseBackslashes(std::string_view text);

}  // namespace zuk
