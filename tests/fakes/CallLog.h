// One ordered record of everything the fakes were asked, so a test can check
// both what happened and in which order.
#pragma once

#include <string>
#include <vector>

namespace zuk::test {

using CallLog = std::vector<std::string>;

}  // namespace zuk::test
