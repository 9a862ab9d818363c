// The Authenticode signatures of the medium's Windows programs: Setup.exe,
// the programs in Utils\ and zuk.exe inside the simulator's archive. Each is
// read by osslsigncode, the tool the medium's build signs with, so that the
// program's digest (the PE file less its checksum and certificate table) is
// worked out by one implementation for signing and for checking.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/medium-check/CheckResult.h"
#include "tools/medium-check/MediumTree.h"

namespace zuk::mediumcheck {

// What osslsigncode's "verify" printed, and its exit status, read into a
// signature for `path`. `chainChecked`: it was given the maker's trusted root;
// `hasTable`: the program's header points at a certificate table.
ProgramSignature ReadVerifyOutput(const std::string& path, const std::string& output, int status, bool chainChecked,
                                  bool hasTable);

// Whether the PE file's header points at a certificate table (a signature
// lies at its end), read from the file's first bytes.
bool HasCertificateTable(std::string_view head);

// A Windows program inside an archive of the medium: what an unpacking
// button starts (zuk.exe in Simulador\bin\ZUK.zip on the Zukora medium).
struct ArchivedProgram {
    std::string archive;  // from the medium's root
    std::string program;  // at the archive's top level
};

// Every Windows program of the medium's Windows view (Setup.exe, Utils\*.exe
// and the other programs that buttons start, given from the medium's root),
// and those that the unpacking buttons start out of their archives, checked
// against the trusted root (a PEM file) when one is given.
std::vector<ProgramSignature> CheckSignatures(const View& windows, const std::vector<std::string>& programs,
                                              const std::vector<ArchivedProgram>& archived,
                                              const std::string& trustedRoot);

// The "assinaturas" row: a failure for a program changed after signing, and
// with a trusted root for an unsigned program or a chain that does not lead
// to it. A medium that mixes signed and unsigned programs is told as such
// but is no failure: a maker without a certificate ships others' signed
// installers beside an unsigned Setup.exe.
Row SignatureRow(const std::vector<ProgramSignature>& signatures, bool chainChecked);

// "todos", "nenhum", "misto" or "sem programas", for the report's summary.
std::string SigningSummary(const std::vector<ProgramSignature>& signatures);

}  // namespace zuk::mediumcheck
