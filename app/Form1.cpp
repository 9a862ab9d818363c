/*
 * Forwards button changes to the window, and looks up each click in the event map to run its
 * handler.
 */
#include "app/Form1.h"

#include <algorithm>

#include "app/EventMap.h"
#include "winwrappers/ProcessWait.h"

namespace zuk {

void Form1::disableButton(ControlId button) { window_.SetButtonEnabled(button, false); }

void Form1::EnableButton(ControlId button) { window_.SetButtonEnabled(button, true); }

void Form1::Click(ControlId control) {
    const auto& map = EventMap();
    const auto it = std::find_if(map.begin(), map.end(), [control](const EventMapEntry& e) { return e.control == control; });
    if (it != map.end()) it->onClick(*this, control);
}

// The zuk:: prefix is required: inside the class, the member's name hides the free function.
void Form1::WaitForProcess(std::int32_t processId) { zuk::WaitForProcess(processes_, processId); }

}  // namespace zuk
