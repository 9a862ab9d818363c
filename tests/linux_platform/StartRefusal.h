// How the launcher words a program that it cannot start, spelled out here
// rather than taken from the launcher's own table, so a changed word shows.
#pragma once

#include <string>

namespace zuk::test {

inline const std::string kNotRunnable = "n\u00e3o \u00e9 um programa que este sistema possa executar";

inline std::string Refusal(const std::string& program, const std::string& reason) {
    return "N\u00e3o foi poss\u00edvel iniciar \"" + program + "\": " + reason;
}

}  // namespace zuk::test
