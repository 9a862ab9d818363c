// Stand-in for an installer of the Windows medium (built once per
// installer, with ZUK_INSTALLER_TITLE and ZUK_INSTALLER_TEXT, and for a
// medium in another language its two other texts as well): nothing is
// installed; a message box says what the real installer would install and
// shows the command line that this program received.
#include <windows.h>

#include <string>

#ifndef ZUK_INSTALLER_NOTE
#define ZUK_INSTALLER_NOTE L"Nesta mídia de demonstração nada é instalado."
#define ZUK_INSTALLER_RECEIVED L"Linha de comando recebida:"
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring text = std::wstring(ZUK_INSTALLER_TEXT) + L"\n\n" + ZUK_INSTALLER_NOTE + L"\n\n" +
                              ZUK_INSTALLER_RECEIVED + L"\n" + GetCommandLineW();
    MessageBoxW(nullptr, text.c_str(), ZUK_INSTALLER_TITLE, MB_OK | MB_ICONINFORMATION);
    return 0;
}
