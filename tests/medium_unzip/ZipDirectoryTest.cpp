#include "ZipDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zuk::unzip {
namespace {

// Archives written field by field after APPNOTE, small enough to read.
class ArchiveWriter {
public:
    struct Entry {
        std::string name;
        std::string data;  // stored as it is
        std::uint16_t flags = 0;
        std::uint16_t method = 0;
    };

    std::vector<std::uint8_t> Write(const std::vector<Entry>& entries, const std::string& comment = "") {
        std::vector<std::uint8_t> central;
        for (const Entry& e : entries) {
            const auto offset = static_cast<std::uint32_t>(out_.size());
            U32(out_, 0x04034b50), U16(out_, 20), U16(out_, e.flags), U16(out_, e.method), U16(out_, 0), U16(out_, 0);
            U32(out_, 0), U32(out_, Size(e.data)), U32(out_, Size(e.data)), U16(out_, Size(e.name)), U16(out_, 0);
            Text(out_, e.name), Text(out_, e.data);
            U32(central, 0x02014b50), U16(central, 20), U16(central, 20), U16(central, e.flags), U16(central, e.method);
            U16(central, 0), U16(central, 0), U32(central, 0), U32(central, Size(e.data)), U32(central, Size(e.data));
            U16(central, Size(e.name)), U16(central, 0), U16(central, 0), U16(central, 0), U16(central, 0);
            U32(central, 0), U32(central, offset), Text(central, e.name);
        }
        const auto directoryOffset = static_cast<std::uint32_t>(out_.size());
        out_.insert(out_.end(), central.begin(), central.end());
        U32(out_, 0x06054b50), U16(out_, 0), U16(out_, 0), U16(out_, Size(entries)), U16(out_, Size(entries));
        U32(out_, Size(central)), U32(out_, directoryOffset), U16(out_, Size(comment)), Text(out_, comment);
        return out_;
    }

private:
    template <typename T>
    static std::uint32_t Size(const T& t) {
        return static_cast<std::uint32_t>(t.size());
    }
    static void U16(std::vector<std::uint8_t>& v, std::uint32_t x) {
        v.push_back(x & 0xFF), v.push_back(x >> 8 & 0xFF);
    }
    static void U32(std::vector<std::uint8_t>& v, std::uint32_t x) { U16(v, x & 0xFFFF), U16(v, x >> 16); }
    static void Text(std::vector<std::uint8_t>& v, const std::string& s) { v.insert(v.end(), s.begin(), s.end()); }

    std::vector<std::uint8_t> out_;
};

std::string Data(Bytes bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ZipDirectory, ReadsEveryEntryAndFindsItsDataThroughTheLocalHeader) {
    const auto archive = ArchiveWriter().Write(
        {{"Pasta/", ""}, {"Pasta/Relatório.txt", "conteúdo", 0x800}, {"M\x81sica.txt", "cp437"}},
        "comment with PK\x05\x06 inside");
    const auto entries = ReadCentralDirectory(archive);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].rawName, "Pasta/Relatório.txt");
    EXPECT_TRUE(entries[1].utf8Name);
    EXPECT_FALSE(entries[2].utf8Name);
    EXPECT_EQ(entries[1].method, Method::Stored);
    EXPECT_EQ(Data(EntryData(archive, entries[1])), "conteúdo");
    EXPECT_EQ(Data(EntryData(archive, entries[2])), "cp437");
}

TEST(ZipDirectory, AnArchiveWithoutEntriesIsNoError) {
    EXPECT_TRUE(ReadCentralDirectory(ArchiveWriter().Write({})).empty());
}

TEST(ZipDirectory, RefusesDamagedAndUnsupportedArchives) {
    const auto good = ArchiveWriter().Write({{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"too short", {good.begin(), good.begin() + 10}},
        {"cut before its directory ends", {good.begin(), good.end() - 30}},
        {"text", std::vector<std::uint8_t>(100, 'x')},
        {"encrypted", ArchiveWriter().Write({{"a.txt", "aaaa", 1}})},
        {"another method", ArchiveWriter().Write({{"a.txt", "aaaa", 0, 12}})},
    };
    auto wrongCount = good;
    wrongCount[wrongCount.size() - 22 + 10] = 3;  // total entries in the end record
    wrongCount[wrongCount.size() - 22 + 8] = 3;
    cases.push_back({"more entries announced than there are", wrongCount});
    auto badLocal = good;
    badLocal[0] = 'X';
    cases.push_back({"local header spoiled", badLocal});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(
            {
                for (const ZipEntry& entry : ReadCentralDirectory(c.bytes)) EntryData(c.bytes, entry);
            },
            ArchiveError);
    }
}

}  // namespace
}  // namespace zuk::unzip
