#include "ZipArchive.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>

namespace zuk::mediumcheck {

namespace {

constexpr std::size_t kHeadSize = 256;
constexpr unsigned kMadeOnUnix = 3;
constexpr std::uint32_t kDosFolderAttribute = 0x10;
constexpr std::uint16_t kEncryptedFlag = 0x1;

struct ZipCloser {
    void operator()(void* zip) const { ::unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

ZipHandle OpenZip(const std::string& archive) { return ZipHandle(::unzOpen64(archive.c_str())); }

std::string ErrorText(int code) {
    switch (code) {
        case UNZ_CRCERROR: return "soma de verificação errada";
        case UNZ_BADZIPFILE: return "estrutura ZIP danificada";
        case UNZ_ERRNO: return "erro de leitura";
        case UNZ_INTERNALERROR: return "erro interno do leitor de ZIP";
        default: return "dados danificados (código " + std::to_string(code) + ")";
    }
}

// Reads the current entry to its end, keeping its first bytes; the closing
// call checks the checksum. Returns an error text, empty on success.
std::string ReadCurrent(void* zip, std::string& head, std::size_t keep, std::ofstream* out) {
    int code = ::unzOpenCurrentFile(zip);
    if (code != UNZ_OK) return ErrorText(code);
    std::array<char, 64 * 1024> buffer{};
    int got = 0;
    while ((got = ::unzReadCurrentFile(zip, buffer.data(), buffer.size())) > 0) {
        const auto n = static_cast<std::size_t>(got);
        if (head.size() < keep) head.append(buffer.data(), std::min(n, keep - head.size()));
        if (out) out->write(buffer.data(), got);
    }
    const int closed = ::unzCloseCurrentFile(zip);
    if (got < 0) return ErrorText(got);
    if (closed != UNZ_OK) return ErrorText(closed);
    return {};
}

bool CurrentInfo(void* zip, unz_file_info64& info, std::string& name) {
    if (::unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    name.assign(info.size_filename, '\0');
    return ::unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) == UNZ_OK;
}

}  // namespace

ZipContents ReadZip(const std::string& archive) {
    ZipContents contents;
    const ZipHandle zip = OpenZip(archive);
    if (!zip) {
        contents.error = "não é um arquivo ZIP legível";
        return contents;
    }
    int code = ::unzGoToFirstFile(zip.get());
    while (code == UNZ_OK) {
        unz_file_info64 info{};
        ZipEntry entry;
        if (!CurrentInfo(zip.get(), info, entry.name)) {
            contents.error = "índice do ZIP danificado";
            return contents;
        }
        if ((info.version >> 8) == kMadeOnUnix) entry.unixMode = static_cast<std::uint32_t>(info.external_fa >> 16);
        entry.folder = (!entry.name.empty() && entry.name.back() == '/') || S_ISDIR(entry.unixMode) ||
                       (info.external_fa & kDosFolderAttribute) != 0;
        entry.symlink = S_ISLNK(entry.unixMode);
        if (info.flag & kEncryptedFlag) {
            contents.error = "a entrada " + entry.name + " é cifrada";
            return contents;
        }
        const std::string problem = ReadCurrent(zip.get(), entry.head, entry.symlink ? SIZE_MAX : kHeadSize, nullptr);
        if (!problem.empty()) {
            contents.error = "a entrada " + entry.name + " não pode ser lida: " + problem;
            return contents;
        }
        contents.entries.push_back(std::move(entry));
        code = ::unzGoToNextFile(zip.get());
    }
    if (code != UNZ_END_OF_LIST_OF_FILE) contents.error = ErrorText(code);
    return contents;
}

bool ExtractZipEntry(const std::string& archive, const std::string& entryName, const std::string& file) {
    const ZipHandle zip = OpenZip(archive);
    if (!zip || ::unzLocateFile(zip.get(), entryName.c_str(), 1) != UNZ_OK) return false;
    unz_file_info64 info{};
    std::string name;
    if (!CurrentInfo(zip.get(), info, name)) return false;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        std::string head;
        if (!out || !ReadCurrent(zip.get(), head, 0, &out).empty()) return false;
    }
    const std::uint32_t mode = (info.version >> 8) == kMadeOnUnix ? static_cast<std::uint32_t>(info.external_fa >> 16) & 0777 : 0;
    return ::chmod(file.c_str(), mode != 0 ? mode : 0644) == 0;
}

}  // namespace zuk::mediumcheck
