#include "Extract.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "../common/WinText.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WinHandles.h"
#include "EntryName.h"
#include "ZipDirectory.h"

namespace zuk::unzip {

namespace {

using medium::SystemReason;

constexpr std::size_t kChunk = 1 << 16;

[[noreturn]] void Fail(ExitStatus status, const std::wstring& reason) {
    throw Failure{status, reason};
}

[[noreturn]] void FailWrite(const std::wstring& path, DWORD code) {
    Fail(kCannotWrite, L"não foi possível gravar \"" + path + L"\": " + SystemReason(code));
}

std::vector<std::uint8_t> ReadWholeFile(const std::wstring& path) {
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) Fail(kCannotReadArchive, L"não foi possível abrir \"" + path + L"\": " + SystemReason(GetLastError()));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size))
        Fail(kCannotReadArchive, L"não foi possível ler \"" + path + L"\": " + SystemReason(GetLastError()));
    if (size.QuadPart > 0xFFFFFFFFLL) Fail(kBadArchive, L"\"" + path + L"\" passa de 4 GiB: arquivos ZIP64 não são suportados");

    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
        Fail(kCannotReadArchive, L"memória insuficiente para ler \"" + path + L"\"");
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr))
            Fail(kCannotReadArchive, L"não foi possível ler \"" + path + L"\": " + SystemReason(GetLastError()));
        if (got == 0) Fail(kCannotReadArchive, L"\"" + path + L"\" terminou antes do esperado");
        done += got;
    }
    return bytes;
}

// The folder as an absolute path in the \\?\ form: no length limit, and no
// rewriting of names by the path parser.
std::wstring ExtendedFolder(const std::wstring& folder) {
    DWORD length = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    length = length ? GetFullPathNameW(folder.c_str(), length, full.data(), nullptr) : 0;
    if (length == 0) Fail(kCannotWrite, L"a pasta \"" + folder + L"\" não pode ser usada: " + SystemReason(GetLastError()));
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    if (full.starts_with(L"\\\\?\\")) return full;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolder(const std::wstring& path, const std::wstring& shown) {
    if (CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path)) return;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS) Fail(kCannotWrite, L"\"" + shown + L"\" já existe e não é uma pasta");
    FailWrite(shown, code);
}

// Every missing level of an absolute \\?\ path. Levels at or above the root
// cannot be made and need not be: the last one decides.
void MakeFolderPath(const std::wstring& path, const std::wstring& shown) {
    for (std::size_t at = path.find(L'\\', 4); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
    MakeFolder(path, shown);
}

class Inflater {
public:
    Inflater() {
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }
    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
};

class OutputFile {
public:
    OutputFile(const std::wstring& path, const std::wstring& shown) : path_(path), shown_(shown) {
        handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) FailWrite(shown, GetLastError());
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file that was not finished goes: a cut program must not pass for the whole one.
    ~OutputFile() {
        CloseHandle(handle_);
        if (!finished_) DeleteFileW(path_.c_str());
    }
    void Write(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr)) FailWrite(shown_, GetLastError());
            data += written;
            size -= written;
        }
    }
    void Finish() {
        if (!FlushFileBuffers(handle_)) FailWrite(shown_, GetLastError());
        finished_ = true;
    }

private:
    std::wstring path_;
    std::wstring shown_;
    HANDLE handle_;
    bool finished_ = false;
};

[[noreturn]] void Damaged(const std::wstring& name, const std::wstring& what) {
    Fail(kBadArchive, L"arquivo ZIP danificado: \"" + name + L"\" " + what);
}

void WriteEntry(Bytes data, const ZipEntry& entry, OutputFile& out, const std::wstring& name) {
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t total = 0;
    if (entry.method == Method::Stored) {
        crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
        out.Write(data.data(), data.size());
        total = data.size();
    } else {
        Inflater inflater;
        z_stream& z = inflater.Stream();
        z.next_in = const_cast<Bytef*>(data.data());
        z.avail_in = static_cast<uInt>(data.size());
        std::vector<std::uint8_t> chunk(kChunk);
        for (;;) {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                Damaged(name, status == Z_BUF_ERROR ? L"termina antes do fim dos seus dados"
                                                    : L"tem dados comprimidos inválidos");
            const std::size_t produced = chunk.size() - z.avail_out;
            total += produced;
            if (total > entry.size) Damaged(name, L"é maior do que o tamanho indicado");
            crc = crc32(crc, chunk.data(), static_cast<uInt>(produced));
            out.Write(chunk.data(), produced);
            if (status == Z_STREAM_END) break;
        }
    }
    if (total != entry.size) Damaged(name, L"é menor do que o tamanho indicado");
    if (crc != entry.crc32) Damaged(name, L"não confere com o seu CRC-32");
    out.Finish();
}

struct Planned {
    const ZipEntry* entry;
    std::wstring name;  // as shown to the user
    EntryPath path;
};

}  // namespace

void ExtractArchive(const std::wstring& archivePath, const std::wstring& folder, const Console& console) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(archivePath);
    std::vector<ZipEntry> entries;
    std::vector<Planned> plan;
    try {
        entries = ReadCentralDirectory(bytes);
        for (const ZipEntry& entry : entries) {
            const std::string decoded = DecodeName(entry);
            plan.push_back({&entry, Utf8ToWide(decoded), SafePath(decoded)});
        }
    } catch (const ArchiveError& error) {
        Fail(kBadArchive, L"\"" + archivePath + L"\": " + Utf8ToWide(error.what()));
    }

    const std::wstring base = ExtendedFolder(folder);
    console.Out(L"Arquivo: " + archivePath);
    MakeFolderPath(base, folder);

    for (const Planned& item : plan) {
        std::wstring target = base;
        std::wstring shown = folder;
        for (std::size_t i = 0; i < item.path.parts.size(); ++i) {
            const std::wstring part = Utf8ToWide(item.path.parts[i]);
            target += L"\\" + part;
            shown += L"\\" + part;
            const bool last = i + 1 == item.path.parts.size();
            if (!last || item.path.isFolder) MakeFolder(target, shown);
        }
        if (item.path.isFolder) {
            console.Out(L"   creating: " + item.name);
            continue;
        }
        Bytes data;
        try {
            data = EntryData(bytes, *item.entry);
        } catch (const ArchiveError& error) {
            Fail(kBadArchive, L"\"" + archivePath + L"\": " + Utf8ToWide(error.what()));
        }
        console.Out((item.entry->method == Method::Deflated ? L"  inflating: " : L" extracting: ") + item.name);
        OutputFile out(target, shown);
        WriteEntry(data, *item.entry, out, item.name);
    }
}

}  // namespace zuk::unzip
