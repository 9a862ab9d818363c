// Opens what the user named as a medium: a folder is read in place; an ISO
// 9660 image is extracted twice into a scratch folder with xorriso, once
// with its Joliet names (what Windows reads) and once with its Rock Ridge
// names and permissions (what Linux reads). Either tree falls back to the
// plain ISO 9660 names when the image lacks its extension, as the systems
// themselves do.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "tools/medium-check/MediumTree.h"
#include "tools/medium-check/ScratchFolder.h"

namespace zuk::mediumcheck {

// The medium cannot be read at all; the text is a one-line reason.
class MediumUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Medium {
    bool image = false;
    View windows;
    View linux;
    std::unique_ptr<ScratchFolder> extraction;  // holds the views of an image
};

// Throws MediumUnreadable: missing, neither folder nor image, an image that
// xorriso cannot read.
Medium OpenMedium(const std::string& given);

}  // namespace zuk::mediumcheck
