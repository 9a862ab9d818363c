/*
 * Queues XTest button and key events on a display connection that it borrows and does not close.
 * The queueing calls leave the moment of sending to the caller, while MovePointer and Type end
 * with XSync and so return only after the server has processed their requests.
 */
#include "bench/harness/SyntheticInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace zuk::bench {

namespace {

// Modifier keys, in the order in which they go down.
struct Modifier {
    unsigned flag;
    KeySym key;
};
// QueueKey presses in this order and releases in reverse, so Control encloses Shift.
constexpr Modifier kModifiers[] = {{kControl, XK_Control_L}, {kShift, XK_Shift_L}};

}  // namespace

SyntheticInput::SyntheticInput(Display* display) : display_(display) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
}

void SyntheticInput::MovePointer(int x, int y) {
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void SyntheticInput::QueueClick() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
}

void SyntheticInput::QueueKeycode(KeyCode code, bool down) { XTestFakeKeyEvent(display_, code, down, CurrentTime); }

void SyntheticInput::QueueKey(KeySym key, unsigned modifiers) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    // Checked before anything is queued, so a missing key leaves no modifier held down.
    if (code == 0) throw std::runtime_error("the keyboard map has no key for " + std::string(XKeysymToString(key)));
    for (const Modifier& m : kModifiers)
        if (modifiers & m.flag) QueueKeycode(XKeysymToKeycode(display_, m.key), true);
    QueueKeycode(code, true);
    QueueKeycode(code, false);
    for (auto m = std::rbegin(kModifiers); m != std::rend(kModifiers); ++m)
        if (modifiers & m->flag) QueueKeycode(XKeysymToKeycode(display_, m->key), false);
}

void SyntheticInput::Send() { XFlush(display_); }

void SyntheticInput::Type(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7e) throw std::runtime_error("only printable ASCII can be typed: " + text);
        // Latin-1 keysyms carry the character's own code.
        const KeySym key = byte;
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (code == 0) throw std::runtime_error(std::string("the keyboard map has no key for '") + c + "'");
        // A keycode stands for a key, not a character: 'A' and 'a' share one. The key's unshifted
        // symbol is 'a', which differs from 'A', so 'A' is typed with Shift and 'a' without.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != key;
        QueueKey(key, shifted ? kShift : 0);
    }
    XSync(display_, False);
}

}  // namespace zuk::bench
