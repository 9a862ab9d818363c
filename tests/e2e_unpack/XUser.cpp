// What a desktop user does that xdotool cannot do on a bare X server:
//   offer TEXT     own the clipboard with TEXT (for a paste) until standard
//                  input closes; prints "ready" once the text can be pasted
//   close WINDOW   ask a window to close, as a window manager's close button
//                  does (WM_DELETE_WINDOW), WINDOW in decimal
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kOfferLimitMs = 120000;  // a forgotten helper must not outlive its test for long

int Usage() {
    std::fputs("usage: zuk_x_user offer TEXT | close WINDOW\n", stderr);
    return 2;
}

int Offer(const char* text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(text));

    // The pipe from the test is the helper's lease: once it closes (or data
    // arrives) the clipboard is given up.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    QTimer::singleShot(kOfferLimitMs, qApp, [] { QCoreApplication::exit(1); });
    QTimer::singleShot(0, qApp, [clipboard] {
        if (!clipboard->ownsClipboard()) {
            std::fputs("zuk_x_user: the clipboard could not be taken\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        std::puts("ready");
        std::fflush(stdout);
    });
    return QGuiApplication::exec();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int Close(const char* windowText) {
    char* end = nullptr;
    const unsigned long window = std::strtoul(windowText, &end, 10);
    if (end == windowText || *end != '\0') return Usage();

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fputs("zuk_x_user: cannot reach the X server\n", stderr);
        return 1;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = Atom(connection.get(), "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection.get(), "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const auto cookie = xcb_send_event_checked(connection.get(), 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event));
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection.get(), cookie),
                                                                         &std::free);
        error) {
        std::fprintf(stderr, "zuk_x_user: window %lu cannot be closed (X error %d)\n", window, error->error_code);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);

    // Qt's own options would be taken from the text to offer; none are given.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (argc == 3 && std::strcmp(argv[1], "offer") == 0) return Offer(argv[2]);
    return Usage();
}
