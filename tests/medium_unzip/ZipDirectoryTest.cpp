/*
 * Tests reading ZIP archives from memory, on bytes that WriteArchive builds on the spot. Accepted
 * archives go through ReadDirectory for what the directory states, and through Unpacked, which
 * joins CheckArchive and EntryData, for the names and bytes that come out. Refused ones include
 * good archives cut or altered at known offsets, and are held to the exact text of the
 * ArchiveError. The tests share no state.
 */
#include "libs/zip/ZipDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/medium_unzip/ArchiveWriter.h"
#include "libs/zip/EntryInflater.h"

namespace zuk::zip {
namespace {

using test::ArchiveOptions;
using test::TestEntry;
using test::WriteArchive;

// Every file entry's name and bytes, as the unzip tool would write them.
std::vector<std::pair<std::string, std::string>> Unpacked(const std::vector<std::uint8_t>& bytes) {
    const MemorySource source(bytes);
    std::vector<std::pair<std::string, std::string>> files;
    // The loop binds to a member of the returned plan, which keeps the whole temporary plan alive
    // until the loop ends.
    for (const PlannedEntry& item : CheckArchive(source).entries) {
        if (item.path.isFolder) continue;
        std::string data;
        // Appending keeps an entry whole when it arrives in several pieces.
        EntryData(source, item, [&](const std::uint8_t* piece, std::size_t size) { data.append(piece, piece + size); });
        files.emplace_back(item.name, data);
    }
    return files;
}

TEST(ZipDirectory, ReadsEveryEntryAndFindsItsDataThroughTheLocalHeader) {
    // Only the second entry carries 0x800, the flag for a UTF-8 name; the third name's byte 0x81
    // has to be read as CP437, where it is ü. The comment holds the end record's signature, so a
    // search from the back meets that first, yet only 11 bytes remain from there, fewer than the
    // 22 an end record takes.
    const auto archive = WriteArchive(
        {{"Pasta/", ""}, {"Pasta/Relatório.txt", "conteúdo", 0, 0x800}, {"M\x81sica.txt", "cp437"}},
        {.comment = "comment with PK\x05\x06 inside"});
    const ZipDirectory directory = ReadDirectory(MemorySource(archive));
    const auto& entries = directory.entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].rawName, "Pasta/Relatório.txt");
    EXPECT_TRUE(entries[1].Utf8Flag());
    EXPECT_FALSE(entries[2].Utf8Flag());
    EXPECT_EQ(entries[1].method, kStored);
    EXPECT_EQ(directory.rawComment, "comment with PK\x05\x06 inside");
    const auto files = Unpacked(archive);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].second, "conteúdo");
    EXPECT_EQ(files[1], (std::pair<std::string, std::string>{"Müsica.txt", "cp437"}));
}

// A read of no bytes, wherever it falls and whatever the spans hold (null
// pointers where nothing is held), reads nothing and touches nothing. Under
// UndefinedBehaviorSanitizer (medium_unzip_ubsan_tests) a null pointer handed
// on to memcpy ends the test.
TEST(ZipDirectory, AReadOfNoBytesFromMemoryDoesNothing) {
    const std::vector<std::uint8_t> held = {1, 2, 3};
    std::vector<std::uint8_t> target = {9, 9};
    const struct {
        const char* what;
        Bytes source;
        std::uint64_t offset;
        std::span<std::uint8_t> into;
    } cases[] = {
        {"nothing held, nothing asked", Bytes(), 0, std::span<std::uint8_t>()},
        {"nothing held, an empty piece of a buffer", Bytes(), 0, std::span(target.data(), 0)},
        {"bytes held, at their end", Bytes(held), held.size(), std::span<std::uint8_t>()},
        {"bytes held, at their start", Bytes(held), 0, std::span(target.data(), 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource(c.source).ReadAt(c.offset, c.into);
        EXPECT_EQ(target, (std::vector<std::uint8_t>{9, 9}));
    }
    // A read that does ask for bytes, up to the very end of what is held (1 + 2 = 3), shows that
    // the buffer changes when something is copied.
    MemorySource(Bytes(held)).ReadAt(1, std::span(target.data(), 2));
    EXPECT_EQ(target, (std::vector<std::uint8_t>{2, 3}));
}

TEST(ZipDirectory, AnArchiveWithoutEntriesIsNoError) {
    // With no entries the archive is the 22-byte end record alone, its counts and directory size
    // zero.
    EXPECT_TRUE(ReadDirectory(MemorySource(WriteArchive({}))).entries.empty());
}

// ZIP64 fields where tools put them (zip -fz, Python, archives past 4 GiB or
// 65,535 entries) and bytes in front (a self-extracting stub) change nothing
// in what comes out.
TEST(ZipDirectory, ReadsZip64FieldsAndAllowsForBytesInFront) {
    const std::string text = "Relatório do simulador\n";
    const std::vector<TestEntry> plain = {{"zuk.exe", "MZ programa", 8}, {"docs/leia-me.txt", text, 0}};
    std::vector<TestEntry> zip64 = plain;
    for (TestEntry& e : zip64) e.zip64 = true;
    // The writer leaves its offsets as they were, so behind this stub each one is 2 + 5000 = 5002
    // too low; the reader has to find that difference itself and report it as bytesInFront.
    const std::string stub = "MZ" + std::string(5000, '\x90');
    const std::vector<std::pair<std::string, std::string>> expected = {{"zuk.exe", "MZ programa"},
                                                                        {"docs/leia-me.txt", text}};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint64_t inFront;
    };
    const std::vector<Case> cases = {
        {"plain", WriteArchive(plain), 0},
        {"ZIP64 extra fields", WriteArchive(zip64), 0},
        {"ZIP64 end record", WriteArchive(plain, {.zip64End = true}), 0},
        {"ZIP64 everywhere", WriteArchive(zip64, {.zip64End = true}), 0},
        {"stub in front", WriteArchive(plain, {.prefix = stub}), stub.size()},
        {"stub in front of ZIP64", WriteArchive(zip64, {.prefix = stub, .zip64End = true}), stub.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadDirectory(MemorySource(c.bytes)).bytesInFront, c.inFront);
        EXPECT_EQ(Unpacked(c.bytes), expected);
    }
}

TEST(ZipDirectory, ReadsMoreThan65535EntriesThroughTheZip64EndRecord) {
    std::vector<TestEntry> many;
    // One entry more than a 16-bit count can hold: 65536 would be written as 0. With zip64End the
    // writer puts 0xFFFF in the old end record and the true count in the ZIP64 one.
    for (int i = 0; i < 65536; ++i) many.push_back({"f/" + std::to_string(i), std::to_string(i)});
    const auto bytes = WriteArchive(many, {.zip64End = true});
    const auto files = Unpacked(bytes);
    ASSERT_EQ(files.size(), 65536u);
    EXPECT_EQ(files.back(), (std::pair<std::string, std::string>{"f/65535", "65535"}));
}

TEST(ZipDirectory, RefusesDamagedAndUnsupportedArchives) {
    const auto good = WriteArchive({{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    // The end record is the last 22 bytes, so cutting 30 removes it together with 8 bytes of the
    // directory. The encrypted case only sets flag bit 0 over readable data, so the refusal rests
    // on the header alone.
    std::vector<Case> cases = {
        {"too short", {good.begin(), good.begin() + 10}, "não é um arquivo ZIP (curto demais)"},
        {"cut before its directory ends", {good.begin(), good.end() - 30},
         "não é um arquivo ZIP (o fim do diretório central não foi encontrado)"},
        {"text", std::vector<std::uint8_t>(100, 'x'), "não é um arquivo ZIP (o fim do diretório central não foi encontrado)"},
        {"encrypted", WriteArchive({{"a.txt", "aaaa", 0, 1}}),
         "\"a.txt\" está cifrado, e arquivos cifrados não são suportados"},
        {"another method", WriteArchive({{"a.txt", "aaaa", 12}}),
         "\"a.txt\" usa o método de compressão bzip2 (número 12), que não é suportado"},
    };
    auto wrongCount = good;
    // Without a comment the end record starts 22 bytes from the end. Both counts go from 2 to 3 so
    // that they still agree, and reading fails at the third entry, where the directory has already
    // ended.
    wrongCount[wrongCount.size() - 22 + 10] = 3;  // total entries in the end record
    wrongCount[wrongCount.size() - 22 + 8] = 3;
    cases.push_back({"more entries announced than there are", wrongCount,
                     "arquivo ZIP danificado: a entrada 3 do diretório central não é válida"});
    auto badLocal = good;
    badLocal[0] = 'X';
    cases.push_back({"local header spoiled", badLocal, "arquivo ZIP danificado: o cabeçalho local de \"a.txt\" não foi encontrado"});
    auto split = good;
    split[split.size() - 22 + 4] = 1;  // number of this disk
    cases.push_back({"one volume of several", split, "arquivos ZIP divididos em vários volumes não são suportados"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CheckArchive(MemorySource(c.bytes));
            // Without this an archive accepted by mistake would pass silently; ADD_FAILURE still
            // lets the remaining cases run.
            ADD_FAILURE() << "not refused";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.what(), c.reason);
        }
    }
}

}  // namespace
}  // namespace zuk::zip
