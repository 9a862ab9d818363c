// The benchmark's own connection to the X server: it watches every top-level
// window come and go, and sees when one of them is first drawn into.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>

namespace zuk::bench {

class XConnection {
public:
    // Opens $DISPLAY and starts watching the root window's children.
    XConnection();

    Display* Get() const { return display_.get(); }
    Window Root() const { return root_; }

    // The next event, or false once the monotonic deadline has passed.
    bool NextEvent(XEvent& event, std::int64_t deadlineNs);

    // Throws away whatever has arrived so far.
    void Drain();

    // Asks the server to report the window's first drawing as a damage event,
    // or with `everyDrawing` each drawing into it.
    void WatchDrawing(Window window, bool everyDrawing = false);
    bool IsDamage(const XEvent& event) const { return event.type == damageEventBase_ + 0; }
    static Window DamagedWindow(const XEvent& event);

    // The window's title as the toolkit set it (UTF-8), empty when it has none.
    std::string TitleOf(Window window);

    // The window that has the keyboard focus, or the top-level window holding it.
    Window FocusedTopLevel();

    // Where the window's top-left corner lies on the screen.
    void OriginOf(Window window, int& x, int& y);

private:
    struct Closer {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
    std::unique_ptr<Display, Closer> display_;
    Window root_ = 0;
    int damageEventBase_ = 0;
};

}  // namespace zuk::bench
