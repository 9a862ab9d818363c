// The core speaks UTF-8, Windows' wide API UTF-16: texts are converted right
// at the API call, and system error texts come back in either.
#pragma once

#include <string>
#include <string_view>

namespace zuk {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The system's own text for an error code (FormatMessage), without the line
// break it ends with; for a code the system has no text for, "erro do
// sistema N", in the language of every other text the user reads. The one
// wording of a system error on Windows, as UTF-16 for the wide API and as
// UTF-8 for the texts built around it.
std::wstring SystemMessageWide(unsigned long errorCode);
std::string SystemMessage(unsigned long errorCode);

}  // namespace zuk
