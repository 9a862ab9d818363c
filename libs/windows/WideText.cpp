/*
 * Converts text with the system's own calls, each made twice, first to measure and then to fill.
 * SystemMessage is SystemMessageWide passed through WideToUtf8, so both share one wording.
 */
#include "libs/windows/WideText.h"

#include <windows.h>

#include "libs/windows/WinHandles.h"

namespace zuk {

std::wstring Utf8ToWide(std::string_view text) {
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring SystemMessageWide(unsigned long errorCode) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a new block's address in buffer, hence the cast;
    // IGNORE_INSERTS leaves placeholders alone, as no arguments are passed.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Frees the block on every way out; the view below points into it, so the result is copied
    // before returning.
    const LocalMemory owner(buffer);
    if (length == 0) return L"erro do sistema " + std::to_wstring(errorCode);
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.remove_suffix(1);
    return std::wstring(text);
}

std::string SystemMessage(unsigned long errorCode) { return WideToUtf8(SystemMessageWide(errorCode)); }

}  // namespace zuk
