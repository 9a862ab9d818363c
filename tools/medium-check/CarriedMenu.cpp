/*
 * Takes the menu out of the two Setup programs by reading their files as data, without running
 * them. ReadCarriedMenus finds each program on its system's view, has the matching extractor walk
 * the PE resources or the ELF sections to the menu's text, and parses that text. The extractors
 * read through Bytes, whose bounds checks throw; they turn those exceptions into a problem text
 * and an empty result. At the end the two texts are compared and one menu is kept for the caller.
 */
#include "tools/medium-check/CarriedMenu.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "tools/medium-check/MediumTree.h"

namespace zuk::mediumcheck {

namespace {

// Where the launchers keep the menu (backends/windows/ResourceIds.h, and the
// section that tools/medium-description/make_menu.py puts it in).
constexpr std::uint32_t kRcData = 10;
constexpr std::uint32_t kMenuResource = 201;
constexpr std::string_view kMenuSection = ".launcher_menu";

// A whole program file in memory, read at offsets that come from the file itself. Read and Slice
// check their range first and throw std::out_of_range, which both extractors report as a program
// that is cut short.
class Bytes {
public:
    explicit Bytes(std::string data) : data_(std::move(data)) {}

    // Compares `count` with what remains instead of adding it to `at`, so a huge offset cannot
    // wrap round. With 10 bytes, 8 and 2 fit; 11 fails the first test, before the subtraction
    // could go below zero.
    bool Has(std::uint64_t at, std::uint64_t count) const { return at <= data_.size() && count <= data_.size() - at; }

    // Little-endian, as both formats are read here: the bytes 34 12 give 0x1234. The cast to
    // unsigned char keeps a byte of 0x80 or more from being sign-extended over the others. `size`
    // may be at most 8.
    std::uint64_t Read(std::uint64_t at, int size) const {
        if (!Has(at, static_cast<std::uint64_t>(size))) throw std::out_of_range("cut short");
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data_[at + i]);
        return value;
    }
    std::uint32_t U16(std::uint64_t at) const { return static_cast<std::uint32_t>(Read(at, 2)); }
    std::uint32_t U32(std::uint64_t at) const { return static_cast<std::uint32_t>(Read(at, 4)); }
    std::uint64_t U64(std::uint64_t at) const { return Read(at, 8); }

    std::string Slice(std::uint64_t at, std::uint64_t count) const {
        if (!Has(at, count)) throw std::out_of_range("cut short");
        return data_.substr(at, count);
    }

private:
    std::string data_;
};

// A file that cannot be opened leaves the stream failed, which the test after reading reports. An
// empty file passes and fails later, at the extractor's first Slice.
std::optional<Bytes> ReadFile(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        problem = "não foi possível ler o programa";
        return std::nullopt;
    }
    return Bytes(std::move(data));
}

// The entry of `id` in a PE resource directory at `dir` (offsets from the
// resource section's start); high bit: a subdirectory. The first entry when
// id is 0 (the language level).
std::optional<std::uint32_t> ResourceEntry(const Bytes& file, std::uint64_t base, std::uint32_t dir, std::uint32_t id) {
    // The directory's 16-byte header ends with two counts, and 8-byte entries follow: first those
    // with names, then those with numbers. So a number is compared only from index `named` on; in
    // a named entry that field is no id.
    const std::uint32_t named = file.U16(base + dir + 12);
    const std::uint32_t ids = file.U16(base + dir + 14);
    for (std::uint32_t i = 0; i < named + ids; ++i) {
        const std::uint64_t entry = base + dir + 16 + 8ull * i;
        const std::uint32_t name = file.U32(entry);
        if (id == 0 || (i >= named && name == id)) return file.U32(entry + 4);
    }
    return std::nullopt;
}

}  // namespace

// Walks the three levels of the resource tree, type, item and language, to the menu's data. On
// failure it returns nothing and sets `problem`.
std::optional<std::string> MenuInWindowsProgram(const std::string& path, std::string& problem) {
    const auto file = ReadFile(path, problem);
    if (!file) return std::nullopt;
    try {
        if (file->Slice(0, 2) != "MZ") throw std::invalid_argument("não é um programa Windows");
        const std::uint64_t pe = file->U32(0x3C);
        if (file->Slice(pe, 4) != std::string("PE\0\0", 4)) throw std::invalid_argument("não é um programa Windows");
        const std::uint32_t sections = file->U16(pe + 6);
        const std::uint32_t optionalSize = file->U16(pe + 20);
        const std::uint64_t optional = pe + 24;
        const std::uint32_t magic = file->U16(optional);
        // The 64-bit optional header (magic 0x20B) is 16 bytes longer before its data directories.
        // The resource directory is the third of them, hence 8 * 2 below.
        const std::uint64_t directories = optional + (magic == 0x20B ? 112 : 96);
        const std::uint32_t resourceRva = file->U32(directories + 8 * 2);
        const std::uint64_t table = optional + optionalSize;
        // A virtual address to where it lies in the file.
        const auto offsetOf = [&](std::uint32_t rva) -> std::uint64_t {
            for (std::uint32_t i = 0; i < sections; ++i) {
                const std::uint64_t s = table + 40ull * i;
                const std::uint32_t va = file->U32(s + 12);
                const std::uint32_t size = std::max(file->U32(s + 8), file->U32(s + 16));
                // A section at address 0x5000 stored at 0x3000 maps 0x5010 to 0x3010. Testing `rva
                // >= va` first keeps the unsigned difference from wrapping.
                if (rva >= va && rva - va < size) return file->U32(s + 20) + (rva - va);
            }
            throw std::invalid_argument("os recursos do programa estão danificados");
        };
        if (resourceRva == 0) throw std::invalid_argument("o programa não tem recursos");
        const std::uint64_t base = offsetOf(resourceRva);
        const auto type = ResourceEntry(*file, base, 0, kRcData);
        // The high bit marks a subdirectory and the other bits are its offset: 0x80000018 leads to
        // the directory at base + 0x18. The first two levels must have the bit set and the
        // language level must have it clear, else there is no menu.
        const auto item = type && (*type >> 31) ? ResourceEntry(*file, base, *type & 0x7FFFFFFF, kMenuResource) : std::nullopt;
        const auto language = item && (*item >> 31) ? ResourceEntry(*file, base, *item & 0x7FFFFFFF, 0) : std::nullopt;
        if (!language || (*language >> 31)) throw std::invalid_argument("o programa não leva um menu");
        // Unlike the directory offsets, which count from `base`, the data's own address is a
        // virtual one and has to go through offsetOf.
        const std::uint32_t dataRva = file->U32(base + *language);
        const std::uint32_t size = file->U32(base + *language + 4);
        return file->Slice(offsetOf(dataRva), size);
    } catch (const std::out_of_range&) {
        problem = "o programa está cortado";
    } catch (const std::invalid_argument& error) {
        problem = error.what();
    }
    return std::nullopt;
}

std::optional<std::string> MenuInLinuxProgram(const std::string& path, std::string& problem) {
    const auto file = ReadFile(path, problem);
    if (!file) return std::nullopt;
    try {
        // 64-bit and little-endian only, because the offsets below are those of that layout. The
        // literal is split since "E" would otherwise be read as another hex digit of the escape.
        if (file->Slice(0, 4) != "\x7f" "ELF" || file->Read(4, 1) != 2 || file->Read(5, 1) != 1)
            throw std::invalid_argument("não é um programa Linux de 64 bits");
        const std::uint64_t headers = file->U64(0x28);
        const std::uint32_t entrySize = file->U16(0x3A);
        const std::uint32_t count = file->U16(0x3C);
        const std::uint32_t names = file->U16(0x3E);
        // Section names lie in a string table that is itself a section; its header gives the
        // table's place in the file, and each section's first field is an offset into it.
        const std::uint64_t namesAt = file->U64(headers + std::uint64_t{entrySize} * names + 24);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t section = headers + std::uint64_t{entrySize} * i;
            std::uint64_t at = namesAt + file->U32(section);
            // Reading stops one character past the length of the wanted name, which is enough to
            // tell a longer name from it and bounds the loop when no zero byte follows.
            std::string name;
            while (file->Read(at, 1) != 0 && name.size() <= kMenuSection.size()) name += static_cast<char>(file->Read(at++, 1));
            if (name == kMenuSection) return file->Slice(file->U64(section + 24), file->U64(section + 32));
        }
        throw std::invalid_argument("o programa não leva um menu");
    } catch (const std::out_of_range&) {
        problem = "o programa está cortado";
    } catch (const std::invalid_argument& error) {
        problem = error.what();
    }
    return std::nullopt;
}

CarriedMenus ReadCarriedMenus(const Medium& medium) {
    CarriedMenus result;
    struct Carried {
        std::optional<Menu> menu;
        std::string text;
    };
    // `problem` is filled either by the extractor or by the menu's parser, so one line below
    // reports both kinds of failure.
    const auto read = [](const View& view, const char* name, auto&& extract, std::vector<std::string>& problems) {
        Carried carried;
        const Located located = Locate(view, PathParts(name));
        if (located.match == NameMatch::Missing) return carried;  // told by the Setup row's own file check
        std::string problem;
        if (const auto text = extract(located.path, problem)) {
            try {
                carried.menu = ReadMenu(*text);
                carried.text = *text;
            } catch (const MenuError& error) {
                problem = error.what();
            }
        }
        if (!carried.menu) problems.push_back(std::string(name) + ": menu ilegível: " + problem);
        return carried;
    };
    const Carried windows = read(medium.windows, "Setup.exe", MenuInWindowsProgram, result.windowsProblems);
    const Carried linux = read(medium.linux, "Setup", MenuInLinuxProgram, result.linuxProblems);
    // The raw texts are compared, so even menus that parse alike count as different when a single
    // byte differs. The Linux side gets the message.
    if (windows.menu && linux.menu && windows.text != linux.text)
        result.linuxProblems.push_back("Setup leva outro menu que Setup.exe: os dois foram feitos de descrições diferentes");
    // The Windows menu wins when both can be read; with neither, `result.menu` stays empty.
    result.menu = windows.menu ? windows.menu : linux.menu;
    return result;
}

}  // namespace zuk::mediumcheck
