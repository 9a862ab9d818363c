/*
 * Keeps one connection to the X server and turns what arrives on it into a single stream of
 * events. The constructor subscribes to the root window's children, so NextEvent delivers their
 * coming and going together with the damage events that WatchDrawing requests window by window. An
 * event must pass IsDamage before DamagedWindow may cast it. Protocol errors are swallowed for the
 * whole process, so the query methods rely on return values to notice a window that has vanished.
 */
#include "bench/harness/XConnection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "bench/harness/Clock.h"

namespace zuk::bench {

namespace {

// Windows of the program under test vanish at any moment, and input-only
// windows take no damage watch: neither is a reason to stop the benchmark.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot open the X display \"" + std::string(XDisplayName(nullptr)) + "\"");
    int errorBase = 0;
    // The server assigns the extension's event numbers at run time; IsDamage compares against the
    // base stored here.
    if (!XDamageQueryExtension(Get(), &damageEventBase_, &errorBase))
        throw std::runtime_error("the X server has no DAMAGE extension");
    XSetErrorHandler(IgnoreError);
    root_ = DefaultRootWindow(Get());
    XSelectInput(Get(), root_, SubstructureNotifyMask);
    // The round trip makes the subscription take effect before the constructor returns, so a
    // program started afterwards cannot map a window unseen.
    XSync(Get(), False);
}

bool XConnection::NextEvent(XEvent& event, std::int64_t deadlineNs) {
    for (;;) {
        // Queued events come before the deadline check, so one that has already arrived is
        // delivered even when time is up. XPending also flushes outgoing requests.
        if (XPending(Get()) > 0) {
            XNextEvent(Get(), &event);
            return true;
        }
        const std::int64_t left = deadlineNs - MonotonicNs();
        if (left <= 0) return false;
        pollfd connection{ConnectionNumber(Get()), POLLIN, 0};
        // The added millisecond rounds up: with 0.4 ms left the division gives 0, and poll would
        // return at once and spin. An interrupted wait goes round again with the remaining time
        // recomputed.
        if (::poll(&connection, 1, static_cast<int>(left / kNsPerMs) + 1) < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waiting for the X server");
    }
}

void XConnection::Drain() {
    XSync(Get(), False);
    XEvent event;
    while (XPending(Get()) > 0) XNextEvent(Get(), &event);
}

void XConnection::WatchDrawing(Window window, bool everyDrawing) {
    XDamageCreate(Get(), window, everyDrawing ? XDamageReportRawRectangles : XDamageReportNonEmpty);
    XFlush(Get());
}

Window XConnection::DamagedWindow(const XEvent& event) {
    return reinterpret_cast<const XDamageNotifyEvent&>(event).drawable;
}

std::string XConnection::TitleOf(Window window) {
    const Atom netName = XInternAtom(Get(), "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(Get(), "UTF8_STRING", False);
    for (const Atom property : {netName, static_cast<Atom>(XA_WM_NAME)}) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A _NET_WM_NAME of another type yields no items, so the title stays empty and WM_NAME is
        // tried next, whatever its type. The length of 1024 counts 32-bit units, so a title is cut
        // at 4096 bytes.
        const Atom wanted = property == netName ? utf8 : AnyPropertyType;
        if (XGetWindowProperty(Get(), window, property, 0, 1024, False, wanted, &type, &format, &count, &after,
                               &data) != Success)
            continue;
        std::string title = data != nullptr && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : "";
        if (data != nullptr) XFree(data);
        if (!title.empty()) return title;
    }
    return {};
}

Window XConnection::FocusedTopLevel() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(Get(), &focus, &revert);
    // Climb to the child of the root window that holds the focus.
    while (focus != None && focus != PointerRoot && focus != root_) {
        Window rootOut = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A window destroyed during the climb ends it with None.
        if (!XQueryTree(Get(), focus, &rootOut, &parent, &children, &count)) return None;
        if (children != nullptr) XFree(children);
        if (parent == root_) return focus;
        focus = parent;
    }
    return None;
}

void XConnection::OriginOf(Window window, int& x, int& y) {
    Window child = 0;
    if (!XTranslateCoordinates(Get(), window, root_, 0, 0, &x, &y, &child))
        throw std::runtime_error("the window is not on the screen");
}

}  // namespace zuk::bench
