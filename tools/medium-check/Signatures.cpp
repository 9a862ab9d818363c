/*
 * Runs osslsigncode on the medium's Windows programs and turns its printed text into
 * ProgramSignature records, then into one row of the report. CheckSignatures gathers the files:
 * those MediumPrograms lists, the programs the caller names, and those inside archives, which are
 * unpacked first. Verify runs the tool on one file, and ReadVerifyOutput decides the state from
 * the text together with the file's own PE header, because the tool's words alone do not separate
 * a damaged signature from none. SignatureRow then words each record through Problem and Detail.
 * Whether a trusted root was given travels along as chainChecked and decides which findings count
 * as failures.
 */
#include "tools/medium-check/Signatures.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iterator>

#include "tools/medium-check/ExternalTool.h"
#include "tools/medium-check/ScratchFolder.h"
#include "tools/medium-check/ZipArchive.h"
#include "libs/text/AsciiCase.h"
#include "libs/text/PathNames.h"
#include "libs/text/WindowsNameKey.h"

namespace zuk::mediumcheck {

namespace {

std::string Trimmed(std::string_view text) {
    // Text of blanks alone must leave early: substr would otherwise be handed npos as its start
    // and throw. "\n" is not stripped, as callers pass single lines.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The text after "label" on the first line that starts with it (after blanks).
std::string Field(const std::string& output, std::string_view label, std::size_t from = 0) {
    // `from` may lie inside a line; what remains of that line is then treated as a line of its
    // own.
    std::size_t start = from;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = Trimmed(std::string_view(output).substr(start, end - start));
        // rfind with position 0 tests for a prefix without searching further. A label's inner
        // blanks must match the tool's padding exactly. The first matching line decides even when
        // nothing follows the label, so an empty result means either "absent" or "without a
        // value".
        if (line.rfind(label, 0) == 0) return Trimmed(std::string_view(line).substr(label.size()));
        start = end + 1;
    }
    return {};
}

// The first of `labels` found, in the order given: the ones that differ
// between osslsigncode releases (2.5, as Debian 12 ships it, and later).
template <std::size_t N>
std::string AnyField(const std::string& output, const std::string_view (&labels)[N], std::size_t from = 0) {
    // The order of the labels wins over their order in the text, and a label found without a value
    // gives way to the next one.
    for (const std::string_view label : labels) {
        std::string value = Field(output, label, from);
        if (!value.empty()) return value;
    }
    return {};
}

// When a timestamp server countersigned: 2.9 prints it under "Countersignatures:",
// 2.5 on a line of its own.
constexpr std::string_view kTimestampLabels[] = {"Timestamp time:", "The signature is timestamped:"};

bool Contains(const std::string& text, std::string_view piece) { return text.find(piece) != std::string::npos; }

template <std::size_t N>
bool ContainsAny(const std::string& text, const std::string_view (&pieces)[N]) {
    return std::any_of(std::begin(pieces), std::end(pieces), [&](std::string_view piece) { return Contains(text, piece); });
}

// A signature that does not end the file, in 2.9's words and in 2.5's.
constexpr std::string_view kNotAtEnd[] = {"not at the end of the file", "not at end of file"};

// A file that starts as a Windows program but is no PE program osslsigncode
// reads: 2.9 says so in one line, 2.5 names what it found wrong.
constexpr std::string_view kNotPe[] = {"unsupported input file type", "Unrecognized DOS file type", "Corrupt PE file"};

// osslsigncode prints the bytes of a name beyond ASCII as "\xC3\xAD": back to UTF-8.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape takes four characters, so i + 3 must still be inside the text; a cut one such
        // as "\xC" at the end is copied as it stands. The casts are needed because isxdigit is
        // undefined for negative char values.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            // For "\xC3\xAD" this runs twice: "C3" gives the byte 195 and "AD" the byte 173, which
            // together are the UTF-8 form of "í". Skipping 3 here plus the loop's own step passes
            // the whole escape.
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "/CN=Editora Exemplo/O=Exemplo" -> "Editora Exemplo".
std::string CommonName(const std::string& subject) {
    const auto at = subject.find("/CN=");
    if (at == std::string::npos) return subject;
    // The search starts behind "/CN=", so its own slash is not found. In "/CN=Editora
    // Exemplo/O=Exemplo", at is 0 and end is 19, which gives 19 - 0 - 4 = 15 characters. Without a
    // further slash the name runs to the end of the text.
    const auto end = subject.find('/', at + 4);
    return subject.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

// The last line that says what went wrong, for a chain that failed: its own
// "Error: ..." line where osslsigncode writes one (2.9), else the reason at the
// end of OpenSSL's "...:Verify error: ..." line (all that 2.5 prints).
std::string ChainReason(const std::string& output) {
    constexpr std::string_view kOwn = "Error:";
    constexpr std::string_view kOpenSsl = "Verify error:";
    std::string own;
    std::string openssl;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = Trimmed(std::string_view(output).substr(start, end - start));
        // Each match overwrites the one before, so the last line of each kind remains.
        if (line.rfind(kOwn, 0) == 0) own = Trimmed(std::string_view(line).substr(kOwn.size()));
        // Unlike the tool's own line, this label is looked for anywhere in the line, because
        // OpenSSL writes other text in front of it.
        if (const auto at = line.rfind(kOpenSsl); at != std::string::npos)
            openssl = Trimmed(std::string_view(line).substr(at + kOpenSsl.size()));
        start = end + 1;
    }
    const std::string& reason = own.empty() ? openssl : own;
    return reason.empty() ? "a cadeia de certificados não foi verificada" : Unescaped(reason);
}

// Enough of a program's start for its PE header.
constexpr std::size_t kHeaderBytes = 64 * 1024;

std::uint32_t Little(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    // Goes from the highest byte down: 0B 01 read with size 2 gives 0x01 first, then 0x01 << 8 |
    // 0x0B = 0x10B. The cast keeps bytes from 0x80 up from being sign-extended over the higher
    // bits. Callers check that at + size lies within `bytes`, and size may be at most 4 to fit the
    // result.
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

ProgramSignature Verify(const std::string& file, const std::string& shown, const std::string& trustedRoot) {
    std::vector<std::string> argv = {ZUK_OSSLSIGNCODE, "verify"};
    // RunTool takes the arguments without a shell, so paths with blanks need no quoting.
    if (!trustedRoot.empty()) argv.insert(argv.end(), {"-CAfile", trustedRoot});
    argv.insert(argv.end(), {"-in", file});
    // Holds the tool's output file, so it must outlive RunTool; it is removed when Verify returns.
    ScratchFolder scratch;
    const ToolOutcome outcome = RunTool(argv, scratch.Path() + "/verify.txt");
    // The header is read from the file itself, as a second source beside the tool's text.
    return ReadVerifyOutput(shown, outcome.output, outcome.exitStatus, !trustedRoot.empty(),
                            HasCertificateTable(FileHead(file, kHeaderBytes)));
}

// Setup.exe at the root and every .exe in Utils\, as Windows matches names.
std::vector<std::pair<std::string, std::string>> MediumPrograms(const View& windows) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> found;  // (file here, name as Windows shows it)
    std::error_code error;
    // The folder is listed and its names compared, since a direct lookup on this machine may tell
    // "SETUP.EXE" from "Setup.exe". A folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(windows.root, error)) {
        const std::string name = entry.path().filename().string();
        if (text::SameWindowsName(name, "Setup.exe") && entry.is_regular_file(error)) found.emplace_back(entry.path().string(), name);
    }
    for (const auto& folder : fs::directory_iterator(windows.root, error)) {
        if (!text::SameWindowsName(folder.path().filename().string(), "Utils") || !folder.is_directory(error)) continue;
        std::vector<std::pair<std::string, std::string>> utils;
        for (const auto& entry : fs::directory_iterator(folder.path(), error)) {
            const std::string name = entry.path().filename().string();
            // More than four characters means that something stands before the extension: "a.exe"
            // is taken, a file named just ".exe" is not. Folders inside this one are not entered.
            if (name.size() > 4 && text::EndsWithIgnoringAsciiCase(name, ".exe") && entry.is_regular_file(error))
                utils.emplace_back(entry.path().string(),
                                   text::JoinPath(folder.path().filename().string(), name, text::kWindowsSeparator));
        }
        // Directory order is unspecified; sorting by the Windows key keeps the report the same
        // from run to run. Only this list is sorted, so Setup.exe stays in front.
        std::sort(utils.begin(), utils.end(),
                  [](const auto& a, const auto& b) { return text::WindowsNameKey(a.second) < text::WindowsNameKey(b.second); });
        found.insert(found.end(), utils.begin(), utils.end());
    }
    return found;
}

std::string Detail(const ProgramSignature& signature) {
    switch (signature.state) {
        case SignatureState::Unsigned: return "não assinado";
        case SignatureState::Unreadable: return "assinatura não examinada: " + signature.reason;
        case SignatureState::Damaged: return "assinatura danificada";
        // Only a signature that was read goes on to the sentence below, which needs the signer,
        // digest and timestamp fields.
        case SignatureState::Signed: break;
    }
    std::string detail = "assinado por " + signature.signer + ", " + signature.digest +
                         (signature.matches ? ", assinatura confere" : ", alterado depois de assinado") +
                         (signature.timestamp.empty() ? ", sem carimbo de tempo" : ", carimbo de tempo " + signature.timestamp);
    if (signature.chainChecked) detail += signature.chainOk ? ", cadeia até a raiz confiável" : ", cadeia recusada";
    return detail;
}

std::string Problem(const ProgramSignature& signature) {
    // Damage and a digest that no longer matches are failures with or without a trusted root, so
    // both are tested before the return on chainChecked.
    if (signature.state == SignatureState::Damaged)
        return signature.path + " foi alterado depois de assinado (a assinatura está danificada: " + signature.reason + ")";
    if (signature.state == SignatureState::Signed && !signature.matches)
        return signature.path + " foi alterado depois de assinado (a assinatura não confere)";
    // From here on the findings count only when a trusted root was given: an unsigned program
    // yields no problem without one, and "não está assinado" with one.
    if (!signature.chainChecked) return {};
    if (signature.state == SignatureState::Unsigned) return signature.path + " não está assinado";
    if (signature.state == SignatureState::Unreadable)
        return signature.path + ": a assinatura não pôde ser examinada (" + signature.reason + ")";
    if (signature.state == SignatureState::Signed && !signature.chainOk)
        return signature.path + ": a cadeia da assinatura não leva à raiz confiável (" + signature.reason + ")";
    return {};
}

}  // namespace

bool HasCertificateTable(std::string_view head) {
    constexpr std::size_t kSecurityEntry = 4;  // the fifth data directory
    // 0x40 bytes guarantee that the four read at 0x3C, the offset of the PE header, are present.
    if (head.size() < 0x40 || head.substr(0, 2) != "MZ") return false;
    const std::size_t pe = Little(head, 0x3C, 4);
    // 26 bytes cover the 4 of the PE mark, the 20 of the file header and the 2 that begin the
    // optional header, read below. The mark is given with its length because a plain C string
    // would end at the first zero.
    if (pe + 26 > head.size() || head.substr(pe, 4) != std::string_view("PE\0\0", 4)) return false;
    const std::size_t optional = pe + 24;
    // The data directories start 96 bytes into a PE32 optional header (0x10B) and 112 into a PE32+
    // one. With pe = 128, a PE32 file has its optional header at 152, the directories at 248, the
    // security entry at 248 + 32 = 280 and that entry's size at 284.
    const std::size_t directories = optional + (Little(head, optional, 2) == 0x10B ? 96 : 112);
    const std::size_t entry = directories + 8 * kSecurityEntry;
    // A non-zero size means that the program claims a signature, even if the file was cut short
    // behind its header. A head too short to hold the entry counts as having none.
    return entry + 8 <= head.size() && Little(head, entry + 4, 4) != 0;
}

ProgramSignature ReadVerifyOutput(const std::string& path, const std::string& output, int status, bool chainChecked,
                                  bool hasTable) {
    ProgramSignature signature;
    signature.path = path;
    signature.chainChecked = chainChecked;
    // This line serves as the sign that the tool read a signature; the two failure branches below
    // rest on its absence.
    const std::string current = Field(output, "Current message digest    :");
    // Must come before the test for "No signature found": the tool can say that of a damaged
    // signature too, and the program would then pass as unsigned.
    if (current.empty() && hasTable) {
        // Cut short, or a byte of the signature itself changed: osslsigncode
        // then finds none, or none it can read.
        signature.state = SignatureState::Damaged;
        signature.reason = ContainsAny(output, kNotAtEnd) ? "não está no fim do arquivo" : "o osslsigncode não a lê";
        return signature;
    }
    // The state is still the default, Unsigned; chainChecked is already set, so Problem can tell
    // whether that is a failure.
    if (Contains(output, "No signature found")) return signature;
    if (current.empty()) {
        signature.state = SignatureState::Unreadable;
        signature.reason = ContainsAny(output, kNotPe) ? "o osslsigncode não o lê como programa PE"
                                                      : "o osslsigncode não leu a assinatura";
        return signature;
    }
    signature.state = SignatureState::Signed;
    signature.digest = Field(output, "Message digest algorithm  :");
    // "Calculated message digest : <hex>" is followed by "MISMATCH!!!" when the file changed.
    const std::string calculated = Field(output, "Calculated message digest :");
    // When the tool adds "MISMATCH!!!", Field returns it along with the digest, and the comparison
    // fails all the same. A missing calculated digest counts as no match.
    signature.matches = !calculated.empty() && calculated == current;
    // Starting at the signer's block keeps a "Subject:" printed earlier for another certificate
    // from being taken as the signer; without that heading the whole output is searched.
    const auto signerBlock = output.find("Signer's certificate:");
    signature.subject = Unescaped(Field(output, "Subject:", signerBlock == std::string::npos ? 0 : signerBlock));
    signature.signer = CommonName(signature.subject);
    signature.timestamp = AnyField(output, kTimestampLabels);
    if (chainChecked) {
        // Both the exit status and the printed verdict must agree. Without a trusted root neither
        // is consulted, and chainOk stays false without meaning a refusal.
        signature.chainOk = status == 0 && Contains(output, "Signature verification: ok");
        if (!signature.chainOk) signature.reason = ChainReason(output);
    }
    return signature;
}

namespace {

// The program that an unpacking button starts, inside its archive (zuk.exe
// in Simulador\bin\ZUK.zip on the Zukora medium), when it is a Windows program.
void CheckArchivedProgram(const View& windows, const ArchivedProgram& wanted, const std::string& trustedRoot,
                          std::vector<ProgramSignature>& signatures) {
    const Located archive = Locate(windows, PathParts(wanted.archive));
    // Anything but an exact find ends here without a record.
    if (archive.match != NameMatch::Same) return;
    const ZipContents zip = ReadZip(archive.path);
    const auto program = std::find_if(zip.entries.begin(), zip.entries.end(), [&](const ZipEntry& entry) {
        return !entry.folder && text::SameWindowsName(entry.name, wanted.program);
    });
    // The test against end() has to come first, since the second half reads the entry.
    if (program == zip.entries.end() || !IsWindowsProgram(program->head)) return;
    // Must live until Verify has returned, because the unpacked program lies in it.
    ScratchFolder scratch;
    const std::string unpacked = scratch.Path() + "/program.exe";
    const std::string shown = ShowPath(System::Windows, PathParts(wanted.archive)) + ": " + program->name;
    // Extraction uses the name as the archive spells it, which may differ in case from
    // wanted.program.
    if (!ExtractZipEntry(archive.path, program->name, unpacked)) {
        ProgramSignature unreadable;
        unreadable.path = shown;
        unreadable.state = SignatureState::Unreadable;
        unreadable.reason = "não foi possível descompactá-lo";
        signatures.push_back(unreadable);
        return;
    }
    signatures.push_back(Verify(unpacked, shown, trustedRoot));
}

}  // namespace

std::vector<ProgramSignature> CheckSignatures(const View& windows, const std::vector<std::string>& programs,
                                              const std::vector<ArchivedProgram>& archived,
                                              const std::string& trustedRoot) {
    std::vector<ProgramSignature> signatures;
    auto found = MediumPrograms(windows);
    for (const std::string& relative : programs) {
        const Located located = Locate(windows, PathParts(relative));
        const std::string shown = ShowPath(System::Windows, PathParts(relative));
        // A program may be both named by the caller and listed from the medium; comparing Windows
        // keys avoids checking it twice when only the case differs. `found` grows within the loop,
        // so a path repeated in `programs` is added once.
        const bool listed = std::any_of(found.begin(), found.end(), [&](const auto& program) {
            return text::WindowsNameKey(program.second) == text::WindowsNameKey(shown);
        });
        // A program that is not there is the button's own failure, told in its row.
        if (!listed && located.match == NameMatch::Same) found.emplace_back(located.path, shown);
    }
    for (const auto& [file, shown] : found) {
        if (!IsWindowsProgram(FileHead(file, 2))) continue;  // the program checks tell what that file is
        signatures.push_back(Verify(file, shown, trustedRoot));
    }
    // Archived programs come last, so their records follow those of the files that lie openly on
    // the medium.
    for (const ArchivedProgram& wanted : archived) CheckArchivedProgram(windows, wanted, trustedRoot, signatures);
    return signatures;
}

std::string SigningSummary(const std::vector<ProgramSignature>& signatures) {
    // A damaged signature counts as signed, while an unreadable file counts on neither side: one
    // Signed, one Damaged and one Unreadable give 2 and 0.
    const auto isSigned = [](const ProgramSignature& s) {
        return s.state == SignatureState::Signed || s.state == SignatureState::Damaged;
    };
    const auto isUnsigned = [](const ProgramSignature& s) { return s.state == SignatureState::Unsigned; };
    const auto signedCount = std::count_if(signatures.begin(), signatures.end(), isSigned);
    const auto unsignedCount = std::count_if(signatures.begin(), signatures.end(), isUnsigned);
    if (signedCount == 0 && unsignedCount == 0) return "sem programas";
    if (unsignedCount == 0) return "todos";
    if (signedCount == 0) return "nenhum";
    return "misto";
}

Row SignatureRow(const std::vector<ProgramSignature>& signatures, bool chainChecked) {
    Row row{"assinaturas", "assinaturas", "", {}, {}};
    row.linux.applies = false;
    for (const ProgramSignature& signature : signatures) {
        // Problem is what makes the row fail; it is empty for a program that is as it should be,
        // and the detail is then told instead.
        FileNeed need{"programa", signature.path, true, Problem(signature)};
        need.detail = Detail(signature);
        row.windows.files.push_back(std::move(need));
    }
    const std::string summary = SigningSummary(signatures);
    // These texts must equal those SigningSummary returns; a change there alone would silently
    // drop the note. "sem programas" gets none.
    if (summary == "todos")
        row.windows.notes.push_back("todos os programas Windows estão assinados");
    else if (summary == "nenhum")
        row.windows.notes.push_back("nenhum programa Windows está assinado");
    else if (summary == "misto")
        row.windows.notes.push_back("assinatura mista: há programas Windows assinados e outros sem assinatura");
    // Told only when at least one program carries a signature, since otherwise there is no chain
    // to verify.
    if (!chainChecked && summary != "nenhum" && summary != "sem programas")
        row.windows.notes.push_back("cadeia não verificada: nenhuma raiz confiável dada (--trusted-root)");
    return row;
}

}  // namespace zuk::mediumcheck
