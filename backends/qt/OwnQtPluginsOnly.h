// On the medium Setup runs with the Qt that the medium brings in lib/, which
// the qt.conf beside the program names. Plugin folders named by the user's
// environment (QT_PLUGIN_PATH, QT_QPA_PLATFORM_PLUGIN_PATH) belong to some
// other Qt: Qt would look there before its own folder and could load a
// plugin built for another version. They are set aside while the
// QApplication loads its plugins, and given back afterwards, so that the
// programs that the buttons start see the user's environment as it was.
#pragma once

#include "backends/posix/EnvironmentAside.h"

namespace zuk {

class OwnQtPluginsOnly {
public:
    // Sets the variables aside when a qt.conf lies beside the running
    // program; otherwise (the system's Qt) leaves everything as it is.
    OwnQtPluginsOnly();
    // Once the QApplication is made: the medium's plugin folder stays the
    // only one for the plugins loaded later, and the variables are back.
    void Settle();

private:
    bool ownQt_ = false;
    EnvironmentAside aside_;  // gives back whatever Settle has not
};

}  // namespace zuk
