// Which of Qt's platform plugins Setup starts on. Qt reads the plugin to use
// from QT_QPA_PLATFORM and, given a list separated by ";", tries each in turn
// until one starts. A session may ask for a plugin that the medium does not
// bring, or for one that cannot start here (Wayland named, X alone running);
// Qt alone would then abort. So the plugin asked for comes first, and the two
// that the medium brings follow, the session's own kind first: Wayland where
// a Wayland compositor is named, X11 otherwise.
#pragma once

#include <string>

#include "backends/posix/EnvironmentAside.h"

namespace zuk {

// The list for QT_QPA_PLATFORM: asked (the user's value, perhaps empty or a
// list itself, entries perhaps with ":arguments") first, then "wayland" and
// "xcb" where asked does not name them already.
std::string QtPlatformOrder(const std::string& asked, bool waylandSession);

// Sets QT_QPA_PLATFORM to that list for the QApplication that is made next,
// from the environment as it is, and gives the user's value back (or none)
// once Qt has chosen, so that the programs the buttons start see it as it was.
class QtPlatformFallback {
public:
    QtPlatformFallback();

    void GiveBack() { aside_.GiveBack(); }

private:
    EnvironmentAside aside_;
};

}  // namespace zuk
