// What the unzip tool asks of the system it runs on: the archive file, the
// target folder's full form, and files and folders made, examined, moved and
// removed. Everything else about an unpacking (the plan, the way in, the
// staging folder and the moves with their undo) is the same on both systems
// and is written once, over this interface. Paths are UTF-8 and in the
// system's own form, with its separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "libs/zip/ArchiveSource.h"
#include "libs/zip/EntryName.h"

namespace zuk::unzip {

// What is at a path: nothing, a file, a folder, or a link (a symbolic link
// or, on Windows, a junction) that would lead somewhere else.
enum class Found { Nothing, File, Folder, Link };

// The outcome of a call that makes or moves something; `reason` is the
// system's own wording when it failed.
struct Outcome {
    enum Kind { Done, AlreadyThere, PathMissing, Failed } kind = Done;
    std::string reason;
    bool Ok() const { return kind == Done; }
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Throw Failure naming the file and the system's reason (a full disk too).
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
    virtual void Finish() = 0;
};

class UnzipSystem {
public:
    virtual ~UnzipSystem() = default;

    virtual zip::TargetSystem Rules() const = 0;
    virtual char Separator() const = 0;

    // Throws Failure (kCannotReadArchive) with the system's reason.
    virtual std::unique_ptr<zip::ArchiveSource> OpenArchive(const std::string& path) = 0;

    // The folder as an absolute path without a trailing separator (but at a
    // root), in the form that the other calls take. Throws Failure.
    virtual std::string FullFolder(const std::string& folder) = 0;
    // How long the root part of a full path is: levels start after it.
    virtual std::size_t RootLength(const std::string& full) const = 0;
    // The folder that holds a full path; empty at a root.
    virtual std::string ParentFolder(const std::string& full) const = 0;
    // The same for the path as the user gave it, "." when it names none.
    virtual std::string ShownParent(const std::string& shown) const = 0;

    virtual bool Exists(const std::string& path) = 0;
    // Never follows a link. Throws Failure when the path cannot be examined.
    virtual Found Examine(const std::string& path, const std::string& shown) = 0;

    virtual Outcome MakeFolder(const std::string& path) = 0;
    // A new file for an entry's data; `unixMode` is the entry's Unix mode
    // from the archive (0 when it has none). Throws Failure.
    virtual std::unique_ptr<OutputFile> NewFile(const std::string& path, const std::string& shown,
                                                   std::uint32_t unixMode) = 0;
    // Moves a file or folder to a place where nothing is.
    virtual Outcome Move(const std::string& from, const std::string& to) = 0;
    // Best effort, over whatever is at `to`: the undo of a Move.
    virtual void MoveBack(const std::string& from, const std::string& to) = 0;
    // Best effort: a folder that is empty, and a whole tree (never following
    // a link out of it).
    virtual void RemoveEmptyFolder(const std::string& path) = 0;
    virtual void RemoveTree(const std::string& path) = 0;

    // Sets this run's staging folder apart from another run's.
    virtual std::string ProcessTag() const = 0;
};

// How the tool talks to the user on each system.
class ToolOutput {
public:
    virtual ~ToolOutput() = default;
    virtual void Out(const std::string& line) = 0;
    virtual void Error(const std::string& line) = 0;
    // The one line of a failure, where the user sees it (already written to
    // the standard error).
    virtual void ShowFailure(const std::string& line) = 0;
};

}  // namespace zuk::unzip
