// Error texts of this system, as strerror words them.
#pragma once

#include <string>
#include <system_error>

namespace zuk {

inline std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace zuk
