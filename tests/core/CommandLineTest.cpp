/*
 * Checks two helpers behind the command lines: one shortens runs of backslashes pair by pair, the
 * other concatenates pieces, asking the platform for the folder and environment ones.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/actions/CommandLine.h"
#include "fakes/FakePlatform.h"

namespace zuk::test {
namespace {

// Pairs are taken from the left and the result is not rescanned: five backslashes are two pairs
// and a single, so three remain.
TEST(CollapseBackslashes, RunsOfOneToFiveAndMixedText) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"a\\b", "a\\b"},           {"a\\\\b", "a\\b"},       {"a\\\\\\b", "a\\\\b"},
        {"a\\\\\\\\b", "a\\\\b"},   {"a\\\\\\\\\\b", "a\\\\\\b"}, {"\\\\", "\\"},
        {"\\\\srv\\\\x\\", "\\srv\\x\\"}, {"", ""},           {"no pairs here", "no pairs here"},
    };
    for (const auto& c : cases) EXPECT_EQ(CollapseBackslashes(c.in), c.out) << c.in;
}

TEST(JoinPieces, JoinsWithNothingBetweenAndAsksForEachFolderPiece) {
    CallLog log;
    FakePlatform platform(log);
    platform.applicationFolder = "E:\\A B";
    platform.environment["X"] = " x ";
    const std::array pieces = {Piece{PieceKind::ApplicationFolder}, Piece{PieceKind::Literal, "\\p"},
                               Piece{PieceKind::QuoteCharacter},   Piece{PieceKind::EnvironmentValue, "X"},
                               Piece{PieceKind::EnvironmentValue, "UNSET"}, Piece{PieceKind::QuoteCharacter},
                               Piece{PieceKind::ApplicationFolder}};
    // The unset variable adds nothing and the blanks around x stay. Two folder pieces cost two
    // requests, so no answer is reused.
    EXPECT_EQ(JoinPieces(platform, pieces), "E:\\A B\\p\" x \"E:\\A B");
    EXPECT_EQ(platform.folderRequests, 2);
}

}  // namespace
}  // namespace zuk::test
