/*
 * Translates between Windows message box numbers and Qt's buttons and icons. DecodeMessageStyle
 * splits a style into three bit fields, for button set, icon and default button, and looks them up
 * in the tables; AnswerCode maps the chosen button to its Windows result.
 */
#include "platform/linux/qt/MessageStyle.h"

#include <array>
#include <string>

#include "platform/Platform.h"

namespace zuk {

namespace {

using SB = QMessageBox::StandardButton;

// The buttons stand in Windows order, since the default button is picked by position. An escape of
// NoButton means the box must be answered by a button.
struct ButtonSet {
    std::vector<SB> buttons;
    SB escape;
};

// Indexed by the low four bits of the style (MB_OK .. MB_RETRYCANCEL).
const auto& ButtonSets() {
    static const auto sets = std::to_array<ButtonSet>({
        {{SB::Ok}, SB::Ok},
        {{SB::Ok, SB::Cancel}, SB::Cancel},
        {{SB::Abort, SB::Retry, SB::Ignore}, SB::NoButton},
        {{SB::Yes, SB::No, SB::Cancel}, SB::Cancel},
        {{SB::Yes, SB::No}, SB::NoButton},
        {{SB::Retry, SB::Cancel}, SB::Cancel},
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
    SB button;
    int code;
};

constexpr auto kAnswers = std::to_array<AnswerEntry>({
    {SB::Ok, 1},
    {SB::Cancel, 2},
    {SB::Abort, 3},
    {SB::Retry, 4},
    {SB::Ignore, 5},
    {SB::Yes, 6},
    {SB::No, 7},
});

// Example: 0x124 gives set 4 (Yes, No), icon 0x20 (Question) and default index 1, so No is the
// default.
constexpr int kButtonSetMask = 0x0F;
constexpr int kIconMask = 0xF0;
constexpr int kDefaultButtonMask = 0xF00;
constexpr int kDefaultButtonShift = 8;

}  // namespace

MessageBoxLayout DecodeMessageStyle(int style) {
    const int set = style & kButtonSetMask;
    // The mask allows 0 to 15 but the table ends at 5, so 6 to 15 throw here instead of indexing
    // past it.
    if (set >= static_cast<int>(ButtonSets().size()))
        throw PlatformError("message box style " + std::to_string(style) + " names no known button set");
    const ButtonSet& buttons = ButtonSets()[static_cast<std::size_t>(set)];

    // MB_DEFBUTTON2/3 pick a later button; one past the set falls back to the first, as Windows does.
    const auto defaultIndex = static_cast<std::size_t>((style & kDefaultButtonMask) >> kDefaultButtonShift);
    const SB defaultButton =
        defaultIndex < buttons.buttons.size() ? buttons.buttons[defaultIndex] : buttons.buttons.front();

    // Icon bits without an entry, such as 0 or 0x50, leave the box without an icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const IconEntry& entry : kIcons)
        if ((style & kIconMask) == entry.bits) icon = entry.icon;

    return {buttons.buttons, defaultButton, buttons.escape, icon};
}

// Gives 0 for a button outside the table, NoButton included; no real answer has that code.
int AnswerCode(QMessageBox::StandardButton button) {
    for (const AnswerEntry& entry : kAnswers)
        if (entry.button == button) return entry.code;
    return 0;
}

}  // namespace zuk
