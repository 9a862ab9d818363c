/*
 * Splits the requested value at semicolons, appends whichever native plugin it does not name, and
 * joins the entries again. The fallback's constructor reads the environment first and only then
 * replaces the variable through aside_.
 */
#include "backends/qt/QtPlatformOrder.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace zuk {

namespace {

constexpr const char* kVariable = "QT_QPA_PLATFORM";

// An entry's plugin name: what stands before its arguments.
std::string PluginName(const std::string& entry) { return entry.substr(0, entry.find(':')); }

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string QtPlatformOrder(const std::string& asked, bool waylandSession) {
    std::vector<std::string> entries;
    // Empty entries are dropped: ";xcb;" leaves just "xcb", and a Wayland session then yields
    // "xcb;wayland".
    for (std::size_t start = 0; start <= asked.size();) {
        std::size_t end = asked.find(';', start);
        if (end == std::string::npos) end = asked.size();
        if (end > start) entries.push_back(asked.substr(start, end - start));
        start = end + 1;
    }
    const char* natives[] = {"wayland", "xcb"};
    if (!waylandSession) std::swap(natives[0], natives[1]);
    for (const char* native : natives) {
        bool named = false;
        // Whole plugin names are compared, without arguments: "xcb:arg" counts as xcb, but
        // "wayland-egl" does not count as wayland.
        for (const std::string& entry : entries) named = named || PluginName(entry) == native;
        if (!named) entries.emplace_back(native);
    }
    std::string order;
    for (const std::string& entry : entries) order += (order.empty() ? "" : ";") + entry;
    return order;
}

QtPlatformFallback::QtPlatformFallback() {
    const char* value = std::getenv(kVariable);
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = IsSet("WAYLAND_DISPLAY") || (session != nullptr && std::strcmp(session, "wayland") == 0);
    // An unset variable is passed as an empty string, since std::string cannot be built from null.
    aside_.Set(kVariable, QtPlatformOrder(value != nullptr ? value : "", wayland));
}

}  // namespace zuk
