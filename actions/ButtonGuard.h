// Every action runs with its own button disabled. An error out of the body
// skips the re-enabling on purpose: the button stays disabled while the
// error travels on to the platform, which ends the launcher.
#pragma once

#include "app/Form1.h"

namespace zuk {

template <typename Body>
void RunGuarded(Form1& form, ControlId button, Body&& body) {
    form.disableButton(button);
    body();
    form.EnableButton(button);
}

}  // namespace zuk
