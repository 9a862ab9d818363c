// What a desktop user does that xdotool cannot do on a bare X server:
//   offer TEXT     own the clipboard with TEXT (for a paste) until standard
//                  input closes; prints "ready" once the text can be pasted
//   close WINDOW   ask a window to close, as a window manager's close button
//                  does (WM_DELETE_WINDOW), WINDOW in decimal
//   ping WINDOW MS ask a window whether its program still answers, as a
//                  window manager does (_NET_WM_PING); exits 0 when the
//                  answer comes within MS milliseconds, 3 when it does not
//   cover X Y W H MS
//                  lay a plain black window over that part of the screen for
//                  MS milliseconds, then take it away, as another program's
//                  window passing over would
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
#include <chrono>
#include <thread>
#include <memory>

namespace {

constexpr int kOfferLimitMs = 120000;  // a forgotten helper must not outlive its test for long

int Usage() {
    std::fputs("usage: zuk_x_user offer TEXT | close WINDOW | ping WINDOW MS | cover X Y W H MS\n", stderr);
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

bool Number(const char* text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0';
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

Connection Connect() {
    Connection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fputs("zuk_x_user: cannot reach the X server\n", stderr);
        return Connection(nullptr, &xcb_disconnect);
    }
    return connection;
}

int Ping(const char* windowText, const char* limitText) {
    unsigned long window = 0;
    unsigned long limitMs = 0;
    if (!Number(windowText, window) || !Number(limitText, limitMs)) return Usage();
    Connection connection = Connect();
    if (!connection) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    // The answer goes to the root window, for whoever watches the root's
    // structure (toolkits send it so) or manages its substructure: watching
    // both sees it, beside any manager.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection.get(), screen->root, XCB_CW_EVENT_MASK, &mask);

    const xcb_atom_t protocols = Atom(connection.get(), "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection.get(), "_NET_WM_PING");
    constexpr std::uint32_t kStamp = 0x5A4B0001;  // told apart from any ping of a manager
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = protocols;
    event.data.data32[0] = ping;
    event.data.data32[1] = kStamp;
    event.data.data32[2] = static_cast<std::uint32_t>(window);
    xcb_send_event(connection.get(), 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection.get());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection.get())) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> got(raw, &std::free);
            if ((got->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
            const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(got.get());
            if (reply->type == protocols && reply->data.data32[0] == ping && reply->data.data32[1] == kStamp &&
                reply->data.data32[2] == window)
                return 0;
        }
        if (xcb_connection_has_error(connection.get())) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 3;
}

int Cover(char* argv[]) {
    unsigned long x = 0, y = 0, width = 0, height = 0, ms = 0;
    if (!Number(argv[0], x) || !Number(argv[1], y) || !Number(argv[2], width) || !Number(argv[3], height) ||
        !Number(argv[4], ms) || width == 0 || height == 0)
        return Usage();
    Connection connection = Connect();
    if (!connection) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const xcb_window_t cover = xcb_generate_id(connection.get());
    // Override-redirect: laid exactly there, above everything, by no manager's leave.
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, cover, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection.get(), cover);
    // A round trip: the window is on the screen once the server has answered.
    std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    xcb_destroy_window(connection.get(), cover);
    std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    return 0;
}

int Close(const char* windowText) {
    unsigned long window = 0;
    if (!Number(windowText, window)) return Usage();
    Connection connection = Connect();
    if (!connection) return 1;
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
    if (argc == 4 && std::strcmp(argv[1], "ping") == 0) return Ping(argv[2], argv[3]);
    if (argc == 7 && std::strcmp(argv[1], "cover") == 0) return Cover(argv + 2);

    // Qt's own options would be taken from the text to offer; none are given.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (argc == 3 && std::strcmp(argv[1], "offer") == 0) return Offer(argv[2]);
    return Usage();
}
