/*
 * Turns an entry's stored bytes into a UTF-8 name, and that name into a list of path parts that
 * can be joined below a target folder. DecodeName picks the encoding from the flag, the extra
 * field or the host. SafePath then splits the decoded text and throws at the first thing it
 * refuses, so a returned EntryPath has passed each check for its system. WindowsKey takes such
 * parts and builds the text by which clashing paths are found. Nothing is shared between calls,
 * but the order matters: SafePath expects decoded text, not the raw name.
 */
#include "libs/zip/EntryName.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <zlib.h>

#include "libs/text/PathNames.h"
#include "libs/text/Utf8.h"
#include "libs/text/WindowsNameKey.h"
#include "libs/zip/ArchiveTexts.h"

namespace zuk::zip {

namespace {

// Code page 437, bytes 0x80 to 0xFF, as Unicode code points.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Takes one path part, not a whole path. The literals are upper case, so a match relies on
// WindowsNameKey bringing the stem to the same form.
bool IsReservedDeviceName(const std::string& part) {
    // The name before the first dot counts: "nul.txt" is the device too.
    const std::string stem = text::WindowsNameKey(part.substr(0, part.find('.')));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
        return true;
    // The digit must be 1 to 9 and the stem exactly four long: "COM1.log" gives the stem "COM1"
    // and is reserved, while "COM0" and "COM10" are ordinary names.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

bool HasNonAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Cannot fail, since each byte stands for exactly one character. Bytes below 0x80 keep their
// value; 0x82 takes index 2 of the table, 0x00E9, which becomes two bytes of UTF-8.
std::string Cp437ToUtf8(const std::string& raw) {
    std::string out;
    for (char byte : raw) {
        const auto b = static_cast<std::uint8_t>(byte);
        text::AppendUtf8(out, b < 0x80 ? char32_t{b} : char32_t{kCp437High[b - 0x80]});
    }
    return out;
}

// A pure ASCII name takes the code page route on each host and comes out unchanged, so the host
// matters just for names with bytes from 0x80 up.
std::string DecodeUnflagged(const std::string& raw, std::uint8_t host) {
    const bool unixLike = host == static_cast<std::uint8_t>(Host::Unix) || host == static_cast<std::uint8_t>(Host::MacOs);
    if (unixLike && HasNonAscii(raw) && text::IsValidUtf8(raw)) return raw;
    return Cp437ToUtf8(raw);
}

// Info-ZIP's Unicode Path extra field: version 1, the CRC-32 of the stored
// name it stands for, then the name in UTF-8. Empty when absent or stale.
std::string UnicodePathField(const ZipEntry& entry) {
    constexpr std::uint16_t kUnicodePathId = 0x7075;
    const std::string& extra = entry.extra;
    // The cast to an unsigned byte comes first because a plain char may be signed: 0xFF would
    // otherwise widen to 0xFFFFFFFF and spoil the combined values.
    const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(extra[at])); };
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint32_t id = byte(at) | byte(at + 1) << 8;
        const std::size_t length = byte(at + 2) | byte(at + 3) << 8;
        // A field that claims more bytes than are left ends the search without an error, and the
        // name is then decoded by the remaining rules.
        if (at + 4 + length > extra.size()) return {};
        // Five bytes are the version and the CRC-32, so a length of 9 leaves a name of 4 bytes.
        // The test for 5 also keeps length - 5 below from wrapping around.
        if (id == kUnicodePathId && length >= 5 && byte(at + 4) == 1) {
            const std::uint32_t stated = byte(at + 5) | byte(at + 6) << 8 | byte(at + 7) << 16 | byte(at + 8) << 24;
            const auto* raw = reinterpret_cast<const Bytef*>(entry.rawName.data());
            const std::uint32_t actual = static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0), raw, static_cast<uInt>(entry.rawName.size())));
            std::string name = extra.substr(at + 9, length - 5);
            // The first field that gets this far decides: if its checks fail, no later field is
            // tried.
            return stated == actual && !name.empty() && text::IsValidUtf8(name) ? name : std::string();
        }
        at += 4 + length;
    }
    return {};
}

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw ArchiveError(RefusedEntryText(name, why));
}

}  // namespace

std::string DecodeName(const ZipEntry& entry) {
    if (entry.Utf8Flag()) {
        if (!text::IsValidUtf8(entry.rawName))
            throw ArchiveError("o nome de uma entrada é marcado como UTF-8 mas não é UTF-8 válido");
        return entry.rawName;
    }
    // Tried just for names without the flag; a flagged name that is broken has already thrown and
    // never falls back to a guess.
    if (const std::string unicode = UnicodePathField(entry); !unicode.empty()) return unicode;
    return DecodeUnflagged(entry.rawName, entry.host);
}

std::string DecodeComment(const std::string& rawComment, std::uint8_t host) {
    return DecodeUnflagged(rawComment, host);
}

EntryPath SafePath(const std::string& name, TargetSystem system) {
    if (name.empty()) Refuse(name, "o nome está vazio");
    if (text::IsAbsoluteName(name)) {
        if (text::StartsWithDrive(name)) Refuse(name, "o caminho indica uma unidade");
        Refuse(name, "o caminho é absoluto");
    }
    // Past a drive, a colon in a name would on Windows write to a stream of
    // another file instead of the file named; no system gets such a name.
    if (name.find(':') != std::string::npos) Refuse(name, "o caminho indica uma unidade");

    const bool windows = system == TargetSystem::Windows;
    EntryPath path;
    // Reading back() relies on the empty name having been refused above.
    path.isFolder = name.back() == '/' || name.back() == '\\';
    std::size_t start = 0;
    // The bound is inclusive so that a name ending in a separator gets one last empty part, which
    // is skipped. After the last part start is size + 1, which ends the loop. "a//b/./c" gives the
    // parts a, b and c.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        start = end + 1;
        // This must come before the test for a final dot, or a harmless "." part would be refused
        // on Windows.
        if (part.empty() || part == ".") continue;
        if (part == "..") Refuse(name, "o caminho sai da pasta de destino com \"..\"");
        if (windows && (part.back() == '.' || part.back() == ' ')) Refuse(name, "um nome termina em ponto ou espaço");
        for (char c : part) {
            // Without the cast, the bytes of non-ASCII UTF-8 characters could be negative and
            // count as control characters.
            const bool control = static_cast<unsigned char>(c) < 0x20;
            if (windows && (control || std::string_view("<>\"|?*").find(c) != std::string_view::npos))
                Refuse(name, "o nome contém um caractere que o Windows não aceita");
            if (control) Refuse(name, "o nome contém um caractere de controle");
        }
        if (windows && IsReservedDeviceName(part)) Refuse(name, "\"" + part + "\" é um nome reservado do Windows");
        path.parts.push_back(part);
    }
    // Reached with names such as "./", whose parts were all skipped.
    if (path.parts.empty()) Refuse(name, "o nome não indica nenhum arquivo");
    return path;
}

std::string WindowsKey(const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) {
        // No part from SafePath holds a '/', so the separator keeps the parts {"a", "b"} distinct
        // from the single part {"ab"}.
        if (!key.empty()) key += '/';
        key += text::WindowsNameKey(part);
    }
    return key;
}

}  // namespace zuk::zip
