// Which handler runs on the Click of which control. Controls not listed
// (Picture1) have no handler.
#pragma once

#include <array>

#include "platform/WindowOps.h"

namespace zuk {

class Form1;

using ClickHandler = void (*)(Form1& form, ControlId clicked);

struct EventMapEntry {
    ControlId control;
    ClickHandler onClick;
};

const std::array<EventMapEntry, 7>& EventMap();

}  // namespace zuk
