// Every action runs with its own button disabled. An error out of the body
// skips the re-enabling on purpose: the button stays disabled while the
// error travels on to the platform, which ends the launcher.
#pragma once

#include "core/interfaces/ButtonSwitch.h"

namespace zuk {

template <typename Body>
void RunGuarded(ButtonSwitch& buttons, ControlId button, Body&& body) {
    buttons.disableButton(button);
    body();
    buttons.EnableButton(button);
}

}  // namespace zuk
