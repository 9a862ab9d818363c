// The reader's words for an archive it will not unpack that more than one
// place builds: a damaged archive, and the refusals that leave the target
// untouched. UTF-8, Portuguese like every text the user reads.
#pragma once

#include <string>
#include <string_view>

namespace zuk::zip {

// Ends every refusal made before anything is written, so that the user knows
// the target is as it was.
inline constexpr std::string_view kNothingUnpacked = "nada foi descompactado";

// "arquivo ZIP danificado: what".
inline std::string DamagedText(std::string_view what) {
    return "arquivo ZIP danificado: " + std::string(what);
}

// "a entrada "name" foi recusada: why; nada foi descompactado".
inline std::string RefusedEntryText(std::string_view name, std::string_view why) {
    return "a entrada \"" + std::string(name) + "\" foi recusada: " + std::string(why) + "; " +
           std::string(kNothingUnpacked);
}

}  // namespace zuk::zip
