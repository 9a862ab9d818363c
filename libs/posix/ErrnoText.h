// The one wording of a system error on Linux, as strerror gives it (in the
// language the C library is set to; "Unknown error N" for a number it does
// not know), for every text built around an errno value.
#pragma once

#include <string>
#include <system_error>

namespace zuk {

inline std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace zuk
