// What the probes print: JSON pieces for texts, numbers and window facts,
// read without sending the window a message.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "libs/windows/WideText.h"

namespace zuk::test {

inline std::string Quoted(const std::wstring& text) {
    std::string out = "\"";
    for (char c : WideToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string Number(long long value) { return std::to_string(value); }
inline std::string Handle(HWND window) { return Number(static_cast<long long>(reinterpret_cast<std::uintptr_t>(window))); }
inline std::string Bool(bool value) { return value ? "true" : "false"; }
inline std::string Rect(const RECT& r) {
    std::string out = "[";
    for (LONG value : {r.left, r.top, r.right, r.bottom}) out += Number(value) + ",";
    out.back() = ']';
    return out;
}

// Reads the text without sending a message, so a busy window cannot hold
// the probe up.
inline std::wstring TextOf(HWND window) {
    std::wstring text(1024, L'\0');
    text.resize(static_cast<std::size_t>(InternalGetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

}  // namespace zuk::test
