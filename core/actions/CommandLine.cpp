/*
 * Appends what each piece yields, asking the platform anew at every folder or variable piece, and
 * offers a separate pass that halves doubled backslashes.
 */
#include "core/actions/CommandLine.h"

namespace zuk {

std::string JoinPieces(Platform& platform, std::span<const Piece> pieces) {
    std::string line;
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
            case PieceKind::Literal: line += piece.text; break;
            case PieceKind::ApplicationFolder: line += platform.ApplicationFolder(); break;
            case PieceKind::EnvironmentValue: line += platform.GetEnvironmentValue(std::string(piece.text)); break;
            case PieceKind::QuoteCharacter: line += kQuote; break;
        }
    }
    return line;
}

std::string CollapseBackslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second half of a pair: of three backslashes the first and third are copied,
        // leaving two.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
    }
    return out;
}

}  // namespace zuk
