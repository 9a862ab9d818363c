// Stand-in for an installer of the Windows medium (built once per
// installer, with ZUK_INSTALLER_TITLE and ZUK_INSTALLER_TEXT): nothing is
// installed; a message box says what the real installer would install and
// shows the command line that this program received.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring text = std::wstring(ZUK_INSTALLER_TEXT) +
                              L"\n\nNesta mídia de demonstração nada é instalado."
                              L"\n\nLinha de comando recebida:\n" +
                              GetCommandLineW();
    MessageBoxW(nullptr, text.c_str(), ZUK_INSTALLER_TITLE, MB_OK | MB_ICONINFORMATION);
    return 0;
}
