// Holds a file open as another program may: FileHolder.exe FILE READY
// opens FILE for reading and writing, sharing reading and writing but not
// deletion, so that the file can be neither renamed nor deleted while it is
// held; then creates READY and keeps the file until its standard input ends
// (or 60 s pass).
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    const HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 4;
    CloseHandle(ready);
    char byte;
    DWORD read = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !ReadFile(input, &byte, 1, &read, nullptr)) Sleep(60000);
    CloseHandle(file);
    return 0;
}
