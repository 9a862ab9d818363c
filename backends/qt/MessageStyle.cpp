/*
 * Translates between a Windows message box style number and Qt's message box terms. On the way in,
 * DecodeMessageStyle cuts the style into three four-bit fields, for button set, icon and default
 * button, and looks the first two up in tables. On the way out, AnswerCode turns the pressed Qt
 * button into its Windows code. Style 0x124 gives Yes and No, the question icon and No as default;
 * pressing No answers 7.
 */
#include "backends/qt/MessageStyle.h"

#include <array>
#include <string>

#include "core/interfaces/Platform.h"

namespace zuk {

namespace {

using Button = QMessageBox::StandardButton;

struct ButtonSet {
    std::vector<Button> buttons;
    // NoButton marks a set without a dismissing answer; the message box then ignores Escape and
    // closing.
    Button escape;
};

// Indexed by the low four bits of the style (MB_OK .. MB_RETRYCANCEL).
const auto& ButtonSets() {
    // A row's position is its style value, and no row may be empty, since its first button is the
    // fallback default.
    static const auto sets = std::to_array<ButtonSet>({
        {{Button::Ok}, Button::Ok},
        {{Button::Ok, Button::Cancel}, Button::Cancel},
        {{Button::Abort, Button::Retry, Button::Ignore}, Button::NoButton},
        {{Button::Yes, Button::No, Button::Cancel}, Button::Cancel},
        {{Button::Yes, Button::No}, Button::NoButton},
        {{Button::Retry, Button::Cancel}, Button::Cancel},
    });
    return sets;
}

struct IconEntry {
    int bits;  // MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK
    QMessageBox::Icon icon;
};

constexpr auto kIcons = std::to_array<IconEntry>({
    {0x10, QMessageBox::Critical},
    {0x20, QMessageBox::Question},
    {0x30, QMessageBox::Warning},
    {0x40, QMessageBox::Information},
});

struct AnswerEntry {
    Button button;
    int code;
};

constexpr auto kAnswers = std::to_array<AnswerEntry>({
    {Button::Ok, 1},
    {Button::Cancel, 2},
    {Button::Abort, 3},
    {Button::Retry, 4},
    {Button::Ignore, 5},
    {Button::Yes, 6},
    {Button::No, 7},
});

constexpr int kButtonSetMask = 0x0F;
constexpr int kIconMask = 0xF0;
constexpr int kDefaultButtonMask = 0xF00;
constexpr int kDefaultButtonShift = 8;

}  // namespace

MessageBoxLayout DecodeMessageStyle(int style) {
    const int set = style & kButtonSetMask;
    // The mask leaves 0 to 15 even for a negative style, so only the upper end needs checking: 6
    // and above throw.
    if (set >= static_cast<int>(ButtonSets().size()))
        throw PlatformError("message box style " + std::to_string(style) + " names no known button set");
    const ButtonSet& buttons = ButtonSets()[static_cast<std::size_t>(set)];

    // MB_DEFBUTTON2/3 pick a later button; one past the set falls back to the first, as Windows does.
    const auto defaultIndex = static_cast<std::size_t>((style & kDefaultButtonMask) >> kDefaultButtonShift);
    const Button defaultButton =
        defaultIndex < buttons.buttons.size() ? buttons.buttons[defaultIndex] : buttons.buttons.front();

    // The whole field is compared, because 0x30 contains the bits of 0x10 and 0x20; an unlisted
    // value such as 0x50 keeps NoIcon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const IconEntry& entry : kIcons)
        if ((style & kIconMask) == entry.bits) icon = entry.icon;

    return {buttons.buttons, defaultButton, buttons.escape, icon};
}

int AnswerCode(QMessageBox::StandardButton button) {
    for (const AnswerEntry& entry : kAnswers)
        if (entry.button == button) return entry.code;
    // No table entry uses 0, so it stands apart from every real answer.
    return 0;
}

}  // namespace zuk
