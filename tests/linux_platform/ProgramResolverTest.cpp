#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/linux_platform/TempFolder.h"
#include "core/interfaces/Platform.h"
#include "backends/posix/ProgramResolver.h"

namespace zuk::test {
namespace {

// The launcher's message for a program that cannot start, with the system's reason.
std::string Refused(const std::string& program, const std::string& reason) {
    return "Não foi possível iniciar \"" + program + "\": " + reason;
}

constexpr const char* kScript = "#!/bin/sh\nexit 0\n";
constexpr const char* kWindowsProgram = "MZ\x90 and the rest of a Windows program";

// A medium laid out as the launcher sees it, with Linux tools beside some of
// the Windows programs, and two folders for the search path.
class ProgramResolverTest : public ::testing::Test {
protected:
    ProgramResolverTest() {
        folder.CopyElf("plain/elf-tool");
        folder.Write("plain/script", kScript, 0755);
        folder.Write("plain/not-executable", kScript, 0644);
        folder.Write("plain/windows-program", kWindowsProgram, 0755);
        folder.Write("plain/empty", "", 0755);

        folder.Write("My Disc/Utils/unzip.exe", kWindowsProgram, 0755);
        folder.CopyElf("My Disc/Utils/unzip");
        folder.Write("My Disc/Utils/Prolog 5.6.57", kScript, 0755);
        folder.Write("My Disc/Utils/FoxitReader.exe", kWindowsProgram, 0755);
        folder.CopyElf("My Disc/Utils/notepad.exe");

        // ".exe " inside folder names, with shorter programs planted beside those folders.
        folder.CopyElf("chosen/setup.exe files/ZUK/zuk.exe");
        folder.Write("chosen/setup.exe", kScript, 0755);
        folder.CopyElf("cópias.exe antigas/Utils/unzip");
        folder.Write("cópias.exe antigas/Utils/unzip.exe", kWindowsProgram, 0755);
        folder.Write("cópias.exe", kScript, 0755);
        folder.Write("decoy/tool", kWindowsProgram, 0755);
        folder.CopyElf("bin/tool");
        folder.Write("bin/xdg-open", kScript, 0755);
    }

    std::string Disc() const { return folder / "My Disc"; }
    std::string SearchPath() const { return folder / "decoy" + ":" + folder / "bin"; }

    // The message of the PlatformError that planning throws; empty when none.
    std::string ErrorOf(const std::string& line, const std::string& searchPath) const {
        try {
            PlanLaunch(line, searchPath);
        } catch (const PlatformError& error) {
            return error.what();
        }
        return {};
    }

    TempFolder folder;
};

TEST_F(ProgramResolverTest, FindsTheFileThatRunsAndMapsBackslashes) {
    const std::string disc = Disc();
    const std::string opener = folder / "bin/xdg-open";
    const struct {
        std::string line;
        std::string file;
        std::vector<std::string> arguments;
    } cases[] = {
        {folder / "plain/elf-tool a b", folder / "plain/elf-tool", {"a", "b"}},
        {folder / "plain/script \"x y\"", folder / "plain/script", {"x y"}},
        // The Windows program on the medium gives way to the Linux tool beside it.
        {disc + R"(\Utils\unzip.exe -d "C:\Target\ZUK" ")" + disc + R"(\Simulador\bin\ZUK.zip")",
         disc + "/Utils/unzip",
         {"-d", "C:/Target/ZUK", disc + "/Simulador/bin/ZUK.zip"}},
        {disc + R"(\Utils\Prolog 5.6.57.EXE)", disc + "/Utils/Prolog 5.6.57", {}},
        {disc + R"(\\Utils\\unzip.exe)", disc + "//Utils//unzip", {}},
        // A program that runs natively is taken, whatever its name.
        {disc + R"(\Utils\notepad.exe y)", disc + "/Utils/notepad.exe", {"y"}},
        // A bare name comes from the search path, passing over what does not run.
        {"tool x", folder / "bin/tool", {"x"}},
        // The document viewers of Windows become the desktop's default application.
        {R"(notepad.exe "C:\Medium\Readme.txt")", opener, {"C:/Medium/Readme.txt"}},
        {R"(\Internet Explorer\iexplore.exe ")" + disc + R"(\Simulador\doc\index.html")",
         opener,
         {disc + "/Simulador/doc/index.html"}},
        {R"(C:\Program Files\Internet Explorer\IEXPLORE.EXE "D:\doc.html")", opener, {"D:/doc.html"}},
        // ".exe " in a folder name neither cuts the program there nor starts the planted shorter file.
        {folder / R"(chosen\setup.exe files\ZUK\zuk.exe)", folder / "chosen/setup.exe files/ZUK/zuk.exe", {}},
        {folder / R"(cópias.exe antigas\Utils\unzip.exe "a b.zip" -d x)", folder / "cópias.exe antigas/Utils/unzip",
         {"a b.zip", "-d", "x"}},
    };
    for (const auto& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.line, SearchPath());
        EXPECT_EQ(plan.file, c.file) << c.line;
        std::vector<std::string> argv{c.file};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(plan.argv, argv) << c.line;
    }
}

TEST_F(ProgramResolverTest, RefusesWhatCannotRunNamingProgramAndReason) {
    const std::string disc = Disc();
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {disc + R"(\Utils\jre-6u3-windows-i586-p.exe)",
         Refused(disc + "/Utils/jre-6u3-windows-i586-p.exe", "No such file or directory")},
        {disc + R"(\Utils\FoxitReader.exe ")" + disc + R"(\Documentos\ZUK.pdf")",
         Refused(disc + "/Utils/FoxitReader.exe", "não é um programa que este sistema possa executar")},
        {folder / "plain/windows-program",
         Refused(folder / "plain/windows-program", "não é um programa que este sistema possa executar")},
        {folder / "plain/not-executable",
         Refused(folder / "plain/not-executable", "não é um programa que este sistema possa executar")},
        {folder / "plain/empty", Refused(folder / "plain/empty", "não é um programa que este sistema possa executar")},
        {folder / "plain", Refused(folder / "plain", "Is a directory")},
        {"no-such-tool x", Refused("no-such-tool", "No such file or directory")},
        // The real program missing: the file planted beside the ".exe " folder is not started in its place.
        {folder / R"(cópias.exe antigas\Utils\FoxitReader.exe "x.pdf")",
         Refused(folder / "cópias.exe antigas/Utils/FoxitReader.exe", "No such file or directory")},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.line, SearchPath()), c.message) << c.line;
    EXPECT_NE(ErrorOf("", SearchPath()), "");
    EXPECT_NE(ErrorOf("   ", SearchPath()), "");
}

TEST_F(ProgramResolverTest, DocumentViewerWithoutXdgOpenIsAnErrorNamingIt) {
    const std::string message = ErrorOf(R"(notepad.exe "C:\Medium\Readme.txt")", folder / "decoy");
    EXPECT_NE(message.find("iniciar \"xdg-open\""), std::string::npos) << message;
    EXPECT_NE(message.find("notepad.exe"), std::string::npos) << message;
}

TEST_F(ProgramResolverTest, SearchPathEntriesInOrderEmptyMeaningCurrentFolder) {
    EXPECT_EQ(FindOnSearchPath("tool", SearchPath()), folder / "bin/tool");
    EXPECT_EQ(FindOnSearchPath("tool", folder / "decoy"), std::nullopt);
    EXPECT_EQ(FindOnSearchPath("", SearchPath()), std::nullopt);

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder / "bin");
    EXPECT_EQ(FindOnSearchPath("tool", folder / "decoy" + ":"), "./tool");
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace zuk::test
