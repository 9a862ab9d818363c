#pragma once

#include <QIcon>

namespace zuk {

// The embedded application icon with its transparency mask applied.
QIcon ApplicationIcon();

}  // namespace zuk
