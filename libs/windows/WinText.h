// The system's own wording of an error code, as the medium's Windows
// programs tell it; their texts are UTF-16 and Portuguese, so is the
// fallback. UTF-8 and UTF-16 back and forth come from the launcher's own
// libs/windows/WideText.h.
#pragma once

#include <windows.h>

#include <string>

namespace zuk::medium {

// FormatMessage's text for a system error code, without its line break.
inline std::wstring SystemReason(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"erro do sistema " + std::to_wstring(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

}  // namespace zuk::medium
