// The report for a person: per button its command line and each file it
// needs on each system, then the table to read at a glance (one row per
// button and part of the medium, a column per system, "ok" or what is
// wrong) and a closing verdict.
#pragma once

#include <string>

#include "tools/medium-check/CheckResult.h"

namespace zuk::mediumcheck {

std::string TextReport(const CheckResult& result);

}  // namespace zuk::mediumcheck
