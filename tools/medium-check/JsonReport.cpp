/*
 * Builds the JSON text by plain string concatenation. JsonReport writes the fields of the medium,
 * then one object per row with a nested result for each system, then the signatures. Texts taken
 * from the result pass through Quoted and flags through Bool, while the fixed words of StateName
 * are put between quotes directly. The helpers return complete values, so their callers add only
 * keys and separators.
 */
#include "tools/medium-check/JsonReport.h"

#include <cstdio>

#include "tools/medium-check/ButtonChecks.h"
#include "tools/medium-check/Signatures.h"

namespace zuk::mediumcheck {

namespace {

// Returns the text with its surrounding quotes. Bytes from 0x80 up pass unchanged, so the result
// is valid UTF-8 only if the input is.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Where char is signed, the bytes of an accented letter are negative: 0xC3 would
                // be -61 and count as a control character without the cast.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

std::string SystemJson(const SystemResult& result) {
    std::string out = "{\"applies\": " + std::string(Bool(result.applies)) + ", \"ok\": " + Bool(result.Ok()) + ", \"files\": [";
    for (std::size_t i = 0; i < result.files.size(); ++i) {
        const FileNeed& file = result.files[i];
        // The separator goes before every element but the first, so an empty list comes out as [].
        // The "ok" of a file is not stored anywhere: it is true exactly when the problem text is
        // empty.
        out += std::string(i ? ", " : "") + "{\"role\": " + Quoted(file.role) + ", \"path\": " + Quoted(file.path) +
               ", \"onMedium\": " + Bool(file.onMedium) + ", \"ok\": " + Bool(file.problem.empty()) +
               ", \"problem\": " + Quoted(file.problem) + ", \"detail\": " + Quoted(file.detail) + "}";
    }
    out += "], \"problems\": [";
    const auto problems = result.AllProblems();
    for (std::size_t i = 0; i < problems.size(); ++i) out += std::string(i ? ", " : "") + Quoted(problems[i]);
    out += "], \"notes\": [";
    for (std::size_t i = 0; i < result.notes.size(); ++i) out += std::string(i ? ", " : "") + Quoted(result.notes[i]);
    return out + "]}";
}

const char* StateName(SignatureState state) {
    switch (state) {
        case SignatureState::Signed: return "signed";
        case SignatureState::Unreadable: return "unreadable";
        case SignatureState::Damaged: return "damaged";
        // Leaves the switch to share the final return, which also answers for a value outside the
        // enumeration.
        case SignatureState::Unsigned: break;
    }
    return "unsigned";
}

std::string SignatureJson(const ProgramSignature& s) {
    return "{\"path\": " + Quoted(s.path) + ", \"state\": \"" + StateName(s.state) + "\", \"signer\": " +
           Quoted(s.signer) + ", \"subject\": " + Quoted(s.subject) + ", \"digest\": " + Quoted(s.digest) +
           ", \"matches\": " + Bool(s.matches) + ", \"timestamp\": " + Quoted(s.timestamp) + ", \"chainChecked\": " + Bool(s.chainChecked) +
           ", \"chainOk\": " + Bool(s.chainOk) + ", \"reason\": " + Quoted(s.reason) + "}";
}

}  // namespace

std::string JsonReport(const CheckResult& result) {
    std::string out = "{\n  \"medium\": " + Quoted(result.medium) + ",\n  \"image\": " + Bool(result.image) +
                      ",\n  \"ok\": " + Bool(result.Ok()) + ",\n  \"windowsMediumFolder\": " + Quoted(kWindowsMediumFolder) +
                      ",\n  \"rows\": [";
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const Row& row = result.rows[i];
        out += std::string(i ? "," : "") + "\n    {\"id\": " + Quoted(row.id) + ", \"caption\": " + Quoted(row.caption) +
               ", \"commandLine\": " + Quoted(row.commandLine) + ",\n     \"windows\": " + SystemJson(row.windows) +
               ",\n     \"linux\": " + SystemJson(row.linux) + "}";
    }
    // The summary is computed from the same signatures that are listed below it.
    out += "\n  ],\n  \"signing\": " + Quoted(SigningSummary(result.signatures)) +
           ",\n  \"chainChecked\": " + Bool(result.chainChecked) + ",\n  \"signatures\": [";
    for (std::size_t i = 0; i < result.signatures.size(); ++i)
        out += std::string(i ? "," : "") + "\n    " + SignatureJson(result.signatures[i]);
    return out + "\n  ]\n}\n";
}

}  // namespace zuk::mediumcheck
