// The report for scripts: the same findings as JSON, texts in UTF-8.
#pragma once

#include <string>

#include "tools/medium-check/CheckResult.h"

namespace zuk::mediumcheck {

std::string JsonReport(const CheckResult& result);

}  // namespace zuk::mediumcheck
