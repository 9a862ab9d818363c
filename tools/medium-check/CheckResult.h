// What a medium check found, kept apart from how it is shown: one row per
// button in the window's order, then the medium's own files, each with a
// result for Windows and one for Linux.
#pragma once

#include <string>
#include <vector>

namespace zuk::mediumcheck {

enum class System { Windows, Linux };

// One file that a row needs on one system.
struct FileNeed {
    std::string role;      // "programa", "documento", "arquivo", "ícone"
    std::string path;      // relative to the medium's root in the system's own form, or a system program
    bool onMedium = true;  // false: a program of the system itself, not looked for
    std::string problem;   // empty when the file is there as it should be
    std::string detail = {};  // what was found, told in place of "ok" when there is no problem
};

struct SystemResult {
    bool applies = true;  // false: the row means nothing on this system
    std::vector<FileNeed> files;
    std::vector<std::string> problems;  // besides the files' own (the archive's contents, ...)
    std::vector<std::string> notes;     // told, but no failure (a medium partly signed, ...)

    std::vector<std::string> AllProblems() const;
    bool Ok() const { return AllProblems().empty(); }
};

struct Row {
    std::string id;           // the button's name (cmdreadme, ...) or the part of the medium
    std::string caption;      // what a person reads: the button's caption
    std::string commandLine;  // what Windows receives for a medium at D:\; empty for no button
    SystemResult windows;
    SystemResult linux;
};

enum class SignatureState {
    Unsigned,
    Signed,
    Damaged,     // the program says it carries a signature, but osslsigncode cannot read it
    Unreadable,  // osslsigncode cannot read the file as a PE program
};

// One Windows program's Authenticode signature (Signatures.h).
struct ProgramSignature {
    std::string path;  // as Windows names it; "Simulador\bin\ZUK.zip: zuk.exe" inside the archive
    SignatureState state = SignatureState::Unsigned;
    std::string signer;   // the common name of the signer's certificate (else its whole subject)
    std::string subject;  // the signer's whole subject, as osslsigncode prints it
    std::string digest;   // the digest algorithm: "SHA256", ...
    bool matches = false;  // the program's digest is still the one that was signed
    std::string timestamp;  // when a timestamp server countersigned it; empty without a timestamp
    bool chainChecked = false;
    bool chainOk = false;
    std::string reason;  // why the chain failed, or why the file could not be read
};

struct CheckResult {
    std::string medium;  // as given on the command line
    bool image = false;
    std::vector<Row> rows;
    std::vector<ProgramSignature> signatures;  // every Windows program, also told in the "assinaturas" row
    bool chainChecked = false;                 // a trusted root was given

    bool Ok() const;
};

}  // namespace zuk::mediumcheck
