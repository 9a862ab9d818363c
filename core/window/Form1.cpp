#include "core/window/Form1.h"

#include "core/actions/DocumentActions.h"
#include "core/actions/UnpackAction.h"

namespace zuk {

void Form1::disableButton(ControlId button) { window_.SetButtonEnabled(button, false); }

void Form1::EnableButton(ControlId button) { window_.SetButtonEnabled(button, true); }

void Form1::Click(ControlId control) {
    const ButtonAction& action = menu_.Action(control);
    switch (action.kind) {
        case ButtonAction::Kind::NoAction: return;
        case ButtonAction::Kind::Document: return RunDocumentAction(control, action.document, *this, platform_);
        case ButtonAction::Kind::Unpack:
            return RunUnpackAction(control, action.unpack, *this, platform_, shell_, *this, window_.WindowHandle());
    }
}

// The zuk:: is needed: the bare name would find this one-argument member and not compile.
std::optional<int> Form1::WaitForProcess(std::int32_t processId) { return zuk::WaitForProcess(processes_, processId); }

}  // namespace zuk
