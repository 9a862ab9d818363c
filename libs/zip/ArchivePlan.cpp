#include "libs/zip/ArchivePlan.h"

#include <unordered_map>

#include "libs/zip/ArchiveTexts.h"
#include "libs/zip/Methods.h"

namespace zuk::zip {

namespace {

constexpr std::uint32_t kDosFolderAttribute = 0x10;
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixFolder = 0040000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;

// The path as the system tells files apart: on Windows with letters of
// either case made one, on Linux byte for byte.
std::string LandingKey(const std::vector<std::string>& parts, TargetSystem system) {
    if (system == TargetSystem::Windows) return WindowsKey(parts);
    std::string key;
    for (const std::string& part : parts) key += (key.empty() ? "" : "/") + part;
    return key;
}

// Files and folders by their landing key: a file may share its key with no
// other file and with no folder, whether the folder is an entry of its own
// or only on the way to one.
class LandingPlaces {
public:
    explicit LandingPlaces(TargetSystem system) : system_(system) {}

    void Add(const PlannedEntry& item) {
        const std::vector<std::string>& parts = item.path.parts;
        const std::size_t folders = item.path.isFolder ? parts.size() : parts.size() - 1;
        for (std::size_t n = 1; n <= folders; ++n) {
            const std::string key = LandingKey({parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n)}, system_);
            if (const auto file = files_.find(key); file != files_.end()) Clash(file->second, item.name);
            folders_.emplace(key, item.name);
        }
        if (item.path.isFolder) return;
        const std::string key = LandingKey(parts, system_);
        if (const auto file = files_.find(key); file != files_.end()) Clash(file->second, item.name);
        if (const auto folder = folders_.find(key); folder != folders_.end()) Clash(folder->second, item.name);
        files_.emplace(key, item.name);
    }

private:
    [[noreturn]] void Clash(const std::string& first, const std::string& second) const {
        throw ArchiveError("as entradas \"" + first + "\" e \"" + second +
                           (system_ == TargetSystem::Windows
                                ? "\" dariam no mesmo nome no Windows, onde maiúsculas e minúsculas não se distinguem; "
                                : "\" dariam no mesmo nome; ") +
                           std::string(kNothingUnpacked));
    }

    TargetSystem system_;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, std::string> folders_;
};

// The refusal of an entry whose data this reader cannot read, or empty.
std::string MethodRefusal(const ZipEntry& entry, const std::string& name) {
    if (entry.method == kAesMethod)
        return "\"" + name + "\" está cifrado (AES), e arquivos cifrados não são suportados";
    if (entry.Encrypted()) return "\"" + name + "\" está cifrado, e arquivos cifrados não são suportados";
    if (entry.method == kStored || entry.method == kDeflated) return {};
    const std::string known = MethodName(entry.method);
    const std::string method = known.empty() ? std::to_string(entry.method)
                                             : known + " (número " + std::to_string(entry.method) + ")";
    return "\"" + name + "\" usa o método de compressão " + method + ", que não é suportado";
}

}  // namespace

PlannedEntry ReadableEntry(const ZipEntry& entry) {
    PlannedEntry item;
    item.entry = entry;
    item.name = DecodeName(entry);
    if (const std::string refusal = MethodRefusal(entry, item.name); !refusal.empty()) throw ArchiveError(refusal);
    return item;
}

bool MarkedAsFolder(const ZipEntry& entry) {
    if (entry.size != 0) return false;
    return (entry.externalAttributes & kDosFolderAttribute) != 0 || (entry.UnixMode() & kUnixTypeMask) == kUnixFolder;
}

bool IsSymbolicLink(const ZipEntry& entry) {
    return (entry.UnixMode() & kUnixTypeMask) == kUnixSymbolicLink;
}

ArchivePlan PlanArchive(const ArchiveSource& archive, TargetSystem system) {
    ArchivePlan plan;
    plan.directory = ReadDirectory(archive);
    plan.entries.reserve(plan.directory.entries.size());
    LandingPlaces places(system);
    for (const ZipEntry& entry : plan.directory.entries) {
        PlannedEntry item = ReadableEntry(entry);
        item.path = SafePath(item.name, system);
        if (MarkedAsFolder(entry)) item.path.isFolder = true;
        // A link made in the target could lead the next entry, or the user,
        // out of it; the simulator needs none.
        if (system == TargetSystem::Linux && IsSymbolicLink(entry))
            throw ArchiveError(RefusedEntryText(item.name, "é uma ligação simbólica, que este programa não cria"));
        places.Add(item);
        plan.entries.push_back(std::move(item));
    }
    for (PlannedEntry& item : plan.entries) item.dataOffset = LocateData(archive, plan.directory, item.entry, item.name);
    return plan;
}

}  // namespace zuk::zip
