// The six buttons that start one program each with a fixed command line.
#pragma once

#include <span>
#include <string>

#include "core/actions/CommandLine.h"
#include "core/interfaces/ButtonSwitch.h"
#include "core/interfaces/Platform.h"

namespace zuk {

enum class Rewriting { None, CollapseBackslashes };

struct DocumentAction {
    ControlId button;
    std::span<const Piece> pieces;
    Rewriting rewriting;
    int windowStyle;
};

extern const DocumentAction kReadmeAction;        // cmdreadme
extern const DocumentAction kCodeDocsAction;      // cmdocodigo
extern const DocumentAction kThesisAction;        // cmdmonografia
extern const DocumentAction kJvmInstallAction;    // cmdinstjava
extern const DocumentAction kPrologInstallAction; // cmdinsprolog
extern const DocumentAction kUserManualAction;    // cmdmanualuser

// All six, in the buttons' tab order.
std::span<const DocumentAction* const> DocumentActions();

// The action's command line: its pieces joined, then rewritten as the action
// says. A tool that checks a medium composes the lines by this very call.
std::string ComposeCommandLine(Platform& platform, const DocumentAction& action);

// What the six Click handlers run: composes the action's command line and
// starts it inside its button's guard. The process ID is not kept.
void RunDocumentAction(const DocumentAction& action, ButtonSwitch& buttons, Platform& platform);

}  // namespace zuk
