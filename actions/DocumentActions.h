// The six buttons that start one program each with a fixed command line.
#pragma once

#include <span>

#include "actions/CommandLine.h"
#include "platform/WindowOps.h"

namespace zuk {

class Form1;

enum class Rewriting { None, CollapseBackslashes };

struct DocumentAction {
    ControlId button;
    std::span<const Piece> pieces;
    Rewriting rewriting;
    int windowStyle;
};

std::span<const DocumentAction> DocumentActions();

// The Click handler of the six buttons: joins the button's command line and
// starts it inside the button guard. The process ID is not kept.
void RunDocumentAction(Form1& form, ControlId button);

}  // namespace zuk
