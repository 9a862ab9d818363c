// Owners of the handles and blocks that Windows hands over for release.
#pragma once

#include <windows.h>

#include "libs/handles/UniqueResource.h"

namespace zuk {

namespace detail {
// For calls that report failure as NULL, such as CreateEventW. A CreateFile result does not belong
// here, because its failure value would pass for a real handle.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { CloseHandle(h); }
};
struct FileHandleTraits {  // CreateFile's "none" is not NULL
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(Handle h) { CloseHandle(h); }
};
// FindFirstFile fails with the same value as CreateFile, but a search handle must be closed with
// FindClose, not CloseHandle.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(Handle h) { FindClose(h); }
};
// For blocks the system allocates for the caller, such as FormatMessage's.
struct LocalMemoryTraits {
    using Handle = void*;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle p) { LocalFree(p); }
};
// Memory given to SetClipboardData with success belongs to the system and must no longer be freed
// here.
struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { GlobalFree(h); }
};
// DeleteObject fails while a pen, brush or bitmap is still selected into a device context, so
// deselect it first.
struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { DeleteObject(h); }
};
// For icons the program created or copied; shared ones from LoadIcon must not be destroyed.
struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { DestroyIcon(h); }
};
}  // namespace detail

using KernelHandle = UniqueResource<detail::KernelHandleTraits>;
using FileHandle = UniqueResource<detail::FileHandleTraits>;
using FindHandle = UniqueResource<detail::FindHandleTraits>;
using LocalMemory = UniqueResource<detail::LocalMemoryTraits>;
using GlobalMemory = UniqueResource<detail::GlobalMemoryTraits>;
using GdiObject = UniqueResource<detail::GdiObjectTraits>;
using OwnedIcon = UniqueResource<detail::IconTraits>;

}  // namespace zuk
