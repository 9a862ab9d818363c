/*
 * Routes a control's click to its action and is the actions' way back to the window. The handlers
 * pass this object along, so a button change comes back through disableButton or EnableButton to
 * window_, and a wait through WaitForProcess to processes_. The four references are borrowed and
 * must outlive this object.
 */
#include "core/window/Form1.h"

#include "core/actions/DocumentActions.h"
#include "core/actions/UnpackAction.h"

namespace zuk {

void Form1::disableButton(ControlId button) { window_.SetButtonEnabled(button, false); }

void Form1::EnableButton(ControlId button) { window_.SetButtonEnabled(button, true); }

void Form1::Click(ControlId control) {
    switch (control) {
        case ControlId::cmdreadme: return cmdreadme_Click();
        case ControlId::cmdocodigo: return cmdocodigo_Click();
        case ControlId::cmdmonografia: return cmdmonografia_Click();
        case ControlId::cmdinstjava: return cmdinstjava_Click();
        case ControlId::cmdinsprolog: return cmdinsprolog_Click();
        case ControlId::cmdmanualuser: return cmdmanualuser_Click();
        case ControlId::cmdsimvec: return cmdsimvec_Click();
        case ControlId::Picture1: return;
    }
}

void Form1::cmdreadme_Click() { RunDocumentAction(kReadmeAction, *this, platform_); }

void Form1::cmdocodigo_Click() { RunDocumentAction(kCodeDocsAction, *this, platform_); }

void Form1::cmdmonografia_Click() { RunDocumentAction(kThesisAction, *this, platform_); }

void Form1::cmdinstjava_Click() { RunDocumentAction(kJvmInstallAction, *this, platform_); }

void Form1::cmdinsprolog_Click() { RunDocumentAction(kPrologInstallAction, *this, platform_); }

void Form1::cmdmanualuser_Click() { RunDocumentAction(kUserManualAction, *this, platform_); }

// Passed twice, as button switch and as process waiter; the second conversion compiles only inside
// the class, because ProcessWaiter is a private base.
void Form1::cmdsimvec_Click() { RunUnpackAction(*this, platform_, shell_, *this, window_.WindowHandle()); }

// The zuk:: is needed: the bare name would find this one-argument member and not compile.
std::optional<int> Form1::WaitForProcess(std::int32_t processId) { return zuk::WaitForProcess(processes_, processId); }

}  // namespace zuk
