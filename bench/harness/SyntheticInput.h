// Mouse and keyboard input made up by the X server itself (XTest), so the
// program under test receives it exactly like a user's.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace zuk::bench {

class SyntheticInput {
public:
    explicit SyntheticInput(Display* display);

    void MovePointer(int x, int y);

    // The Queue calls only fill the request buffer; Send hands it to the
    // server, so the moment just before Send is when the input leaves.
    void QueueClick();
    void QueueKey(KeySym key, unsigned modifiers = 0);
    void Send();

    // Types printable ASCII text key by key and waits until the server has it.
    void Type(const std::string& text);

private:
    void QueueKeycode(KeyCode code, bool down);

    Display* display_;
};

inline constexpr unsigned kShift = 1;
inline constexpr unsigned kControl = 2;

}  // namespace zuk::bench
