// The medium's own files, beside the buttons: the autorun files that start
// Setup when the medium is inserted, Setup itself for both systems, and the
// names that a Joliet tree cannot hold.
#pragma once

#include <vector>

#include "tools/medium-check/CarriedMenu.h"
#include "tools/medium-check/CheckResult.h"
#include "tools/medium-check/MediumSource.h"

namespace zuk::mediumcheck {

// Longest name, in UTF-16 units, that Joliet stores in full.
inline constexpr std::size_t kJolietNameLimit = 64;

// Rows "autorun", "Setup" and "nomes", in that order; the "Setup" row also
// tells what is wrong with the menus the two launchers carry.
std::vector<Row> CheckMediumFiles(const Medium& medium, const CarriedMenus& menus);

}  // namespace zuk::mediumcheck
