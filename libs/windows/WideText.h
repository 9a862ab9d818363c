// The core speaks UTF-8, Windows' wide API UTF-16: texts are converted right
// at the API call, and system error texts come back as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system's own text for an error code (FormatMessage), without the line
// break it ends with.
std::string SystemMessage(unsigned long errorCode);

}  // namespace zuk
