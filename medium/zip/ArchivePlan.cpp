/*
 * Judges a whole archive before anything is unpacked and yields a plan with each entry's decoded
 * name, path and data offset. PlanArchive reads the directory, then takes every entry through
 * ReadableEntry, SafePath and LandingPlaces, and only afterwards locates the data. The first
 * refusal is thrown as an error, so a caller gets a complete plan or none.
 */
#include "ArchivePlan.h"

#include <unordered_map>

#include "Methods.h"

namespace zuk::zip {

namespace {

[[noreturn]] void Clash(const std::string& first, const std::string& second) {
    throw ArchiveError("as entradas \"" + first + "\" e \"" + second +
                       "\" dariam no mesmo nome no Windows, onde maiúsculas e minúsculas não se distinguem; nada foi "
                       "descompactado");
}

// Files and folders by their Windows key: a file may share its key with no
// other file and with no folder, whether the folder is an entry of its own
// or only on the way to one.
class LandingPlaces {
public:
    // Registers each folder on the way, then the file itself: "a/b/c.txt" enters "a" and "a/b" as
    // folders and the full path as a file. A file needs at least one part, or parts.size() - 1
    // would wrap around.
    void Add(const PlannedEntry& item) {
        const std::vector<std::string>& parts = item.path.parts;
        const std::size_t folders = item.path.isFolder ? parts.size() : parts.size() - 1;
        for (std::size_t n = 1; n <= folders; ++n) {
            const std::string key = WindowsKey({parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n)});
            // Catches a file that came earlier where a folder is now needed; the lookup in
            // folders_ below catches the opposite order.
            if (const auto file = files_.find(key); file != files_.end()) Clash(file->second, item.name);
            // Sharing a folder is no clash. emplace keeps the first entry that used it, and a
            // later clash names that entry.
            folders_.emplace(key, item.name);
        }
        if (item.path.isFolder) return;
        const std::string key = WindowsKey(parts);
        if (const auto file = files_.find(key); file != files_.end()) Clash(file->second, item.name);
        if (const auto folder = folders_.find(key); folder != folders_.end()) Clash(folder->second, item.name);
        files_.emplace(key, item.name);
    }

private:
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, std::string> folders_;
};

// The refusal of an entry whose data this reader cannot read, or empty.
std::string MethodRefusal(const ZipEntry& entry, const std::string& name) {
    // Asked before Encrypted(), so an entry that meets both tests is reported as AES.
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
    // The name is decoded before this check, so that the refusal can show it.
    if (const std::string refusal = MethodRefusal(entry, item.name); !refusal.empty()) throw ArchiveError(refusal);
    return item;
}

ArchivePlan PlanArchive(const ArchiveSource& archive) {
    ArchivePlan plan;
    plan.directory = ReadDirectory(archive);
    plan.entries.reserve(plan.directory.entries.size());
    LandingPlaces places;
    for (const ZipEntry& entry : plan.directory.entries) {
        PlannedEntry item = ReadableEntry(entry);
        item.path = SafePath(item.name);
        // Must come before the move below, which empties item.
        places.Add(item);
        plan.entries.push_back(std::move(item));
    }
    // A second pass, so local headers are looked up only once every name and method has been
    // accepted. Entries keep the directory's order, so equal indexes in both lists mean the same
    // entry.
    for (PlannedEntry& item : plan.entries) item.dataOffset = LocateData(archive, plan.directory, item.entry, item.name);
    return plan;
}

}  // namespace zuk::zip
