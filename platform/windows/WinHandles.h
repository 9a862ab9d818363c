// Owners of the handles and blocks that Windows hands over for release.
#pragma once

#include <windows.h>

#include <utility>

namespace zuk {

// A handle released through Traits::Release when its owner goes out of scope.
template <typename Traits>
class UniqueResource {
public:
    using Handle = typename Traits::Handle;

    UniqueResource() = default;
    explicit UniqueResource(Handle handle) : handle_(handle) {}
    // The source is left at Invalid, so its destructor releases nothing and the handle has one
    // owner.
    UniqueResource(UniqueResource&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        // Without this test a self-move would release the handle and leave the owner empty.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Traits::Invalid());
        }
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    // Gives the handle up without freeing it; the caller, or whoever receives it, must do that.
    Handle release() { return std::exchange(handle_, Traits::Invalid()); }
    // Frees the old handle before storing the new one, so never pass the handle already held: it
    // would be kept after its release.
    void reset(Handle handle = Traits::Invalid()) {
        if (handle_ != Traits::Invalid()) Traits::Release(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Traits::Invalid();
};

namespace detail {
// For calls that report failure as null, such as OpenProcess.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { CloseHandle(h); }
};
// FindFirstFile fails with INVALID_HANDLE_VALUE rather than null, and its handles must be closed
// by FindClose, not CloseHandle.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(Handle h) { FindClose(h); }
};
// For blocks the system allocates with LocalAlloc, such as FormatMessage's own buffers.
struct LocalMemoryTraits {
    using Handle = void*;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle p) { LocalFree(p); }
};
// For GlobalAlloc blocks; call release once another owner has taken the block, or it is freed
// twice.
struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { GlobalFree(h); }
};
// DeleteObject fails while a bitmap is selected into a device context, so deselect it before its
// owner goes.
struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle h) { DeleteObject(h); }
};
}  // namespace detail

using KernelHandle = UniqueResource<detail::KernelHandleTraits>;
using FindHandle = UniqueResource<detail::FindHandleTraits>;
using LocalMemory = UniqueResource<detail::LocalMemoryTraits>;
using GlobalMemory = UniqueResource<detail::GlobalMemoryTraits>;
using GdiObject = UniqueResource<detail::GdiObjectTraits>;

}  // namespace zuk
