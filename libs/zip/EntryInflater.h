// An entry's data read from the archive, inflated with zlib when it is
// deflated, handed on piece by piece, and held to the size and CRC-32 that
// the directory states. The data is only known good at the very end: whoever
// keeps the pieces must not let them count before EntryData returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "libs/zip/ArchivePlan.h"

namespace zuk::zip {

using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Throws ArchiveError for damaged data, naming zlib's own error; what the
// sink throws passes through.
void EntryData(const ArchiveSource& archive, const PlannedEntry& item, const Sink& sink);

// The whole verdict on an archive without writing anything: the plan, then
// every entry's data through to its CRC-32. Throws ArchiveError.
ArchivePlan CheckArchive(const ArchiveSource& archive, TargetSystem system = TargetSystem::Windows);

}  // namespace zuk::zip
