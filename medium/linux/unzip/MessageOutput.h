// The tool's output on Linux. Setup starts it without a terminal, so the one
// line of a failure goes, besides the standard error, into a message window
// of the medium's own (Utils/show-message beside the tool, which needs no
// Qt); the tool ends only when the user has closed it.
#pragma once

#include "medium/unzip/UnzipSystem.h"

namespace zuk::unzip {

class MessageOutput : public ToolOutput {
public:
    void Out(const std::string& line) override;
    void Error(const std::string& line) override;
    void ShowFailure(const std::string& line) override;
};

}  // namespace zuk::unzip
