/*
 * Judges an unpacking button's archive for one system and adds each problem, as text for the user,
 * to the shared result. The unzip tool's own refusal is asked for first and ends the check; then
 * the ZIP is read and the view's system picks the rules. The Windows rules work on the entries
 * already read, while the Linux rules also unpack up to two entries and try to resolve the program
 * from disk. A step that finds a problem returns at once, since the later ones build on what it
 * looked for.
 */
#include "tools/medium-check/ArchiveCheck.h"

#include <algorithm>

#include "tools/medium-check/MediumTree.h"
#include "tools/medium-check/NameFolding.h"
#include "tools/medium-check/ProgramChecks.h"
#include "tools/medium-check/ScratchFolder.h"
#include "tools/medium-check/ZipArchive.h"
#include "core/interfaces/Platform.h"
#include "backends/posix/ProgramResolver.h"
#include "libs/text/PathNames.h"
#include "libs/text/WindowsNameKey.h"

namespace zuk::mediumcheck {

namespace {

// The Linux program that the launcher starts in place of a Windows one.
std::string LinuxNamesake(const std::string& program) {
    // "zuk.exe" gives "zuk", and "ZUK.EXE" gives "ZUK". The length must exceed four, so a program
    // called just ".exe" keeps its name instead of becoming an empty one.
    return program.size() > 4 && text::SameWindowsName(program.substr(program.size() - 4), ".exe")
               ? program.substr(0, program.size() - 4)
               : program;
}

// The first entry in archive order that is a file, has neither kind of slash in its name and
// satisfies `matches`; null when there is none. The pointer leads into `zip.entries`, so it is
// valid only while `zip` lives unchanged.
const ZipEntry* TopLevelFile(const ZipContents& zip, auto&& matches) {
    const auto it = std::find_if(zip.entries.begin(), zip.entries.end(), [&](const ZipEntry& entry) {
        return !entry.folder && entry.name.find_first_of("/\\") == std::string::npos && matches(entry.name);
    });
    return it == zip.entries.end() ? nullptr : &*it;
}

// Adds a hint when the program sits deeper in the archive: for "zuk.exe" an entry "sim/ZUK.EXE" is
// named as the place where it is. Case is ignored, and the first such entry is the one told.
std::string NoSimulatorProblem(const ZipContents& zip, const std::string& shown, const std::string& program) {
    std::string problem = shown + " não tem " + program + " no nível superior";
    for (const ZipEntry& entry : zip.entries) {
        const auto parts = PathParts(entry.name);
        if (!entry.folder && parts.size() > 1 && text::SameWindowsName(parts.back(), program))
            return problem + " (está em " + entry.name + ")";
    }
    return problem;
}

void CheckForWindows(const ZipContents& zip, const std::string& shown, const std::string& program,
                     SystemResult& result) {
    // Windows ignores case in file names, so "ZUK.EXE" satisfies a button that asks for "zuk.exe".
    const ZipEntry* simulator =
        TopLevelFile(zip, [&](const std::string& name) { return text::SameWindowsName(name, program); });
    if (!simulator) {
        result.problems.push_back(NoSimulatorProblem(zip, shown, program));
        return;
    }
    if (!IsWindowsProgram(simulator->head))
        result.problems.push_back(simulator->name + " em " + shown + " não é um programa Windows");
}

// The launcher on Linux tests for the program (zuk.exe) by its exact name,
// then starts it through the same resolution as every other program: the two
// entries are unpacked into a scratch folder and resolved there.
void CheckForLinux(const std::string& archive, const ZipContents& zip, const std::string& shown,
                   const std::string& program, SystemResult& result) {
    const std::string linuxProgram = LinuxNamesake(program);
    const ZipEntry* simulator = TopLevelFile(zip, [&](const std::string& name) { return name == program; });
    if (!simulator) {
        // A second look, ignoring case, only to choose the message: "Zuk.exe" in place of
        // "zuk.exe" is told as a difference in case, not as a missing file.
        const ZipEntry* other =
            TopLevelFile(zip, [&](const std::string& name) { return text::SameWindowsName(name, program); });
        result.problems.push_back(other ? shown + ": " + program + " está como " + other->name + " (caixa diferente)"
                                        : NoSimulatorProblem(zip, shown, program));
        return;
    }
    // Null is no problem yet: the program may itself run on Linux. When its name has no ".exe",
    // this is the same entry as `simulator`.
    const ZipEntry* linuxSimulator = TopLevelFile(zip, [&](const std::string& name) { return name == linuxProgram; });

    ScratchFolder scratch;
    const std::string unpacked = text::JoinPath(scratch.Path(), program, text::kPosixSeparator);
    const std::string unpackedLinux = text::JoinPath(scratch.Path(), linuxProgram, text::kPosixSeparator);
    // A missing namesake is skipped here and does not count as a failed extraction.
    if (!ExtractZipEntry(archive, simulator->name, unpacked) ||
        (linuxSimulator && !ExtractZipEntry(archive, linuxSimulator->name, unpackedLinux))) {
        result.problems.push_back(shown + ": não foi possível descompactar o simulador para examiná-lo");
        return;
    }
    // Only success or failure matters, so the resolved program is dropped. On failure the namesake
    // explains it: absent, it is reported as missing; present, its unpacked copy is examined for
    // the reason.
    try {
        ResolveProgram(unpacked, {}, "");
    } catch (const PlatformError&) {
        if (!linuxSimulator)
            result.problems.push_back(shown + " não tem o programa Linux " + linuxProgram + " ao lado de " +
                                      program);
        else
            result.problems.push_back(LinuxProgramProblem(unpackedLinux, linuxProgram + " em " + shown));
    }
}

}  // namespace

void CheckUnpackArchive(const View& view, const std::string& file, const std::string& shown, const std::string& program,
                        SystemResult& result) {
    // The medium's own unzip tool unpacks it on each system: its verdict, in its words.
    const zip::TargetSystem system = view.system == System::Windows ? zip::TargetSystem::Windows : zip::TargetSystem::Linux;
    if (const std::string refusal = UnzipToolRefusal(file, system); !refusal.empty()) {
        result.problems.push_back(shown + ": " + refusal);
        return;
    }
    const ZipContents zip = ReadZip(file);
    if (!zip.error.empty()) {
        result.problems.push_back(shown + " não é um ZIP legível: " + zip.error);
        return;
    }
    if (view.system == System::Windows) {
        CheckForWindows(zip, shown, program, result);
        return;
    }
    CheckForLinux(file, zip, shown, program, result);
}

}  // namespace zuk::mediumcheck
