#include "backends/windows/KeyRouting.h"

#include <array>

namespace zuk {

namespace {

struct KeyRule {
    WPARAM key;
    KeyCommand command;
};

constexpr std::array<KeyRule, 4> kRules = {{
    {VK_TAB, KeyCommand::FocusNext},
    {VK_RETURN, KeyCommand::ClickFocused},
    {VK_ESCAPE, KeyCommand::Swallow},
    {VK_F1, KeyCommand::Swallow},
}};

// Bit 29 of a key message: Alt was held. Alt combinations stay the system's
// (Alt+F4 closes, Alt+Space opens the window menu) and press no button.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

}  // namespace

KeyCommand RouteKey(const MSG& message, bool shiftDown, bool controlDown) {
    // With the focus nowhere (a disabled button had it), keys arrive at the
    // active window as "system" keys even without Alt.
    const bool keyDown =
        message.message == WM_KEYDOWN || (message.message == WM_SYSKEYDOWN && (message.lParam & kAltHeld) == 0);
    if (!keyDown || controlDown) return KeyCommand::Pass;
    for (const KeyRule& rule : kRules) {
        if (rule.key != message.wParam) continue;
        if (rule.command == KeyCommand::FocusNext && shiftDown) return KeyCommand::FocusPrevious;
        return rule.command;
    }
    return KeyCommand::Pass;
}

}  // namespace zuk
