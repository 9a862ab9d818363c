// The compression methods of APPNOTE by the names that people know them by,
// so that a refusal says which one an archive uses.
#pragma once

#include <cstdint>
#include <string>

namespace zuk::zip {

// The name of a method number, or empty for a number APPNOTE does not name.
std::string MethodName(std::uint16_t method);

// Method 99 is not a compression method but WinZip's AES encryption.
constexpr std::uint16_t kAesMethod = 99;

}  // namespace zuk::zip
