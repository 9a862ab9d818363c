// Button states kept in a map; a refused control throws like a toolkit would.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/menu/BuiltInMenu.h"
#include "fakes/CallLog.h"
#include "core/interfaces/Platform.h"
#include "core/interfaces/WindowOps.h"

namespace zuk::test {

class FakeWindowOps : public WindowOps {
public:
    explicit FakeWindowOps(CallLog& log, const Menu& menu = BuiltInMenu()) : log_(log), menu_(menu) {
        for (const auto& control : menu_.controls) enabled[control.id] = true;
    }

    std::map<ControlId, bool> enabled;
    std::optional<ControlId> refused;  // SetButtonEnabled on it throws
    std::uint32_t handle = 0x00010ABC;

    void SetButtonEnabled(ControlId button, bool on) override {
        log_.push_back(std::string(on ? "Enable " : "Disable ") + menu_.Layout(button).name);
        if (refused == button) throw PlatformError("the toolkit refused the change");
        enabled[button] = on;
    }

    std::uint32_t WindowHandle() const override { return handle; }

private:
    CallLog& log_;
    const Menu& menu_;
};

}  // namespace zuk::test
