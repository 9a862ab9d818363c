// The medium's PDF reader for Windows, FoxitReader.exe: hands its one
// argument, a document, to the program that Windows has for it (the
// shell's "open"), and tells the user in a message box when there is no
// such program or the document is missing.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "libs/windows/WideText.h"

namespace {

constexpr const wchar_t* kTitle = L"Leitor de PDF";

int Tell(const std::wstring& text, UINT icon = MB_ICONEXCLAMATION) {
    MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | icon);
    return 1;
}

// The document's full path: whatever opens it may run in another folder.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = full.empty() ? 0 : GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return path;
    full.resize(length);
    return full;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    if (__argc != 2) {
        Tell(L"Uso: FoxitReader.exe \"ARQUIVO.pdf\"\n\nEste programa abre um documento PDF com o leitor de PDF "
             L"instalado neste computador.",
             MB_ICONINFORMATION);
        return 2;
    }
    const std::wstring document = FullPath(__wargv[1]);

    const DWORD attributes = GetFileAttributesW(document.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const DWORD code = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_FILE_NOT_FOUND;
        return Tell(L"O documento não foi encontrado:\n" + document + L"\n\n" + zuk::SystemMessageWide(code));
    }

    // The shell's handlers may be COM objects that want an apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    request.lpVerb = L"open";
    request.lpFile = document.c_str();
    request.nShow = show;
    const bool opened = ShellExecuteExW(&request);
    const DWORD code = GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (opened) return 0;

    if (code == ERROR_NO_ASSOCIATION || reinterpret_cast<INT_PTR>(request.hInstApp) == SE_ERR_NOASSOC)
        return Tell(L"Não há neste computador um programa para abrir arquivos PDF, por isso este documento não "
                    L"pode ser aberto:\n" +
                    document + L"\n\nInstale um leitor de PDF e tente de novo.");
    return Tell(L"Não foi possível abrir o documento:\n" + document + L"\n\n" + zuk::SystemMessageWide(code));
}
