/*
 * Ties seven buttons to two handlers; the six document buttons share one, which tells them apart
 * by the ControlId it receives.
 */
#include "app/EventMap.h"

#include "actions/DocumentActions.h"
#include "actions/UnpackAction.h"

namespace zuk {

namespace {
// Drops the unused ControlId so that the action fits the ClickHandler signature.
void RunUnpack(Form1& form, ControlId) { RunUnpackAction(form); }
}  // namespace

const std::array<EventMapEntry, 7>& EventMap() {
    static const std::array<EventMapEntry, 7> map = {{
        {ControlId::cmdreadme, &RunDocumentAction},
        {ControlId::cmdocodigo, &RunDocumentAction},
        {ControlId::cmdmonografia, &RunDocumentAction},
        {ControlId::cmdinstjava, &RunDocumentAction},
        {ControlId::cmdinsprolog, &RunDocumentAction},
        {ControlId::cmdmanualuser, &RunDocumentAction},
        {ControlId::cmdsimvec, &RunUnpack},
    }};
    return map;
}

}  // namespace zuk
