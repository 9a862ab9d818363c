// Compares the portable Windows name key with Windows' own rule on every
// UTF-16 unit of the BMP: the system's upper-case table (ntdll's
// RtlUpcaseUnicodeChar) and CompareStringOrdinal with ignore-case, which
// compares names by that table. Prints one line per disagreement and ends
// with status 1 when there is any.
#include <windows.h>

#include <cstdio>

#include "libs/text/WindowsNameKey.h"

using RtlUpcaseUnicodeCharFn = WCHAR(WINAPI*)(WCHAR);

int wmain() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto upcase = ntdll ? reinterpret_cast<RtlUpcaseUnicodeCharFn>(
                                    reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlUpcaseUnicodeChar")))
                              : nullptr;
    if (!upcase) {
        std::fprintf(stderr, "RtlUpcaseUnicodeChar not found in ntdll.dll\n");
        return 2;
    }
    unsigned disagreements = 0;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const WCHAR c = static_cast<WCHAR>(unit);
        const WCHAR key = static_cast<WCHAR>(zuk::text::WindowsUpcase(static_cast<char16_t>(unit)));
        const WCHAR system = upcase(c);
        const int compared = CompareStringOrdinal(&c, 1, &key, 1, TRUE);
        if (key != system || compared != CSTR_EQUAL) {
            ++disagreements;
            std::printf("U+%04X key U+%04X system U+%04X CompareStringOrdinal %d\n", unit, key, system, compared);
        }
    }
    std::printf("%u of 65536 units disagree\n", disagreements);
    return disagreements == 0 ? 0 : 1;
}
