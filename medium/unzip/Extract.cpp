/*
 * Runs one unpacking from the opened archive to the filled target. The archive is planned first,
 * then the target's full name is found and the way to it checked; only after that does a Staging
 * object make folders. Each planned entry is written below the staging path, and PlaceInto comes
 * last. Archive errors met while planning or unpacking leave here as a Failure that names the
 * archive.
 */
#include "medium/unzip/Extract.h"

#include "libs/zip/EntryInflater.h"
#include "libs/text/PathNames.h"
#include "medium/unzip/Failure.h"
#include "medium/unzip/Staging.h"
#include "medium/unzip/TheWayIn.h"

namespace zuk::unzip {

namespace {

[[noreturn]] void FailArchive(const std::string& archivePath, const zip::ArchiveError& error) {
    Fail(kBadArchive, "\"" + archivePath + "\": " + error.what());
}

}  // namespace

void ExtractArchive(const std::string& archivePath, const std::string& folder, UnzipSystem& system,
                    ToolOutput& output) {
    const std::unique_ptr<zip::ArchiveSource> archive = system.OpenArchive(archivePath);
    zip::ArchivePlan plan;
    try {
        plan = zip::PlanArchive(*archive, system.Rules());
    } catch (const zip::ArchiveError& error) {
        FailArchive(archivePath, error);
    }
    const std::string target = system.FullFolder(folder);
    CheckTheWayIn(system, target, folder, plan);

    const char sep = system.Separator();
    output.Out("Arquivo: " + archivePath);
    // Made only after the checks, because its constructor already makes folders on the disk. An
    // exception further down runs its destructor, which removes what was unpacked.
    Staging staging(system, target, folder);
    for (const zip::PlannedEntry& item : plan.entries) {
        const std::size_t count = item.path.parts.size();
        // Makes the parents, and the last part too when the entry is a folder: a/b/c.txt (count 3)
        // makes a and a/b. Entries share parents, so AlreadyThere is no failure.
        for (std::size_t n = 1; n < count || (item.path.isFolder && n == count); ++n) {
            const std::string relative = RelativePath(item, n, sep);
            const Outcome outcome = system.MakeFolder(text::JoinPath(staging.Path(), relative, sep));
            if (!outcome.Ok() && outcome.kind != Outcome::AlreadyThere) FailWrite(text::JoinPath(folder, relative, sep), outcome.reason);
        }
        if (item.path.isFolder) {
            output.Out("   creating: " + item.name);
            continue;
        }
        output.Out((item.entry.method == zip::kDeflated ? "  inflating: " : " extracting: ") + item.name);
        const std::string relative = RelativePath(item, sep);
        const std::unique_ptr<OutputFile> out =
            system.NewFile(text::JoinPath(staging.Path(), relative, sep), text::JoinPath(folder, relative, sep), item.entry.UnixMode());
        try {
            zip::EntryData(*archive, item, [&](const std::uint8_t* data, std::size_t size) { out->Write(data, size); });
        } catch (const zip::ArchiveError& error) {
            FailArchive(archivePath, error);
        }
        out->Finish();
    }
    staging.PlaceInto(plan);
}

}  // namespace zuk::unzip
