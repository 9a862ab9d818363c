// Test stand-in for every program the launcher starts: it appends its start
// record (StartRecord.h) to the UTF-8 file named by ZUK_RECORD_LOG.
#include <windows.h>

#include "tests/windows_programs/StartRecord.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t logPath[32768];
    if (!GetEnvironmentVariableW(L"ZUK_RECORD_LOG", logPath, 32768)) return 2;
    return zuk::test::AppendStartRecord(logPath) ? 0 : 4;
}
