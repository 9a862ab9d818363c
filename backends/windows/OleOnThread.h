// OLE on the calling thread from the first Start() on, until the owner goes:
// started only where something needs it, so that a window that never shows
// the folder dialog never loads COM.
#pragma once

#include "backends/windows/ShellLibraries.h"

namespace zuk {

class OleOnThread {
public:
    OleOnThread() = default;
    OleOnThread(const OleOnThread&) = delete;
    OleOnThread& operator=(const OleOnThread&) = delete;
    ~OleOnThread() {
        if (started_) Shell().oleUninitialize();
    }

    // Once per owner; a failed start is tried again on the next call. Every
    // success, also "already started on this thread", is balanced at the end.
    void Start() {
        if (!started_) started_ = SUCCEEDED(Shell().oleInitialize(nullptr));
    }

private:
    bool started_ = false;
};

}  // namespace zuk
