#include "platform/windows/BackgroundPicture.h"

#include <objidl.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdint>
#include <cstring>

namespace zuk {

namespace {

// Holds one reference to a COM object.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (object_) object_->Release();
    }
    Interface* get() const { return object_; }
    Interface** out() { return &object_; }
    void** outVoid() { return reinterpret_cast<void**>(&object_); }

private:
    Interface* object_ = nullptr;
};

// A stream over a private copy of the resource bytes; the stream frees the
// copy when it is released.
bool OpenResourceStream(HINSTANCE module, int resourceId, ComRef<IStream>& stream, LONG& size) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD length = SizeofResource(module, found);
    if (!bytes || length == 0) return false;

    GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE, length));
    if (!copy) return false;
    void* target = GlobalLock(copy.get());
    if (!target) return false;
    std::memcpy(target, bytes, length);
    GlobalUnlock(copy.get());
    if (FAILED(CreateStreamOnHGlobal(copy.get(), TRUE, stream.out()))) return false;
    static_cast<void>(copy.release());  // the stream owns it now
    size = static_cast<LONG>(length);
    return true;
}

}  // namespace

GdiObject LoadPictureResource(HINSTANCE module, int resourceId) {
    ComRef<IStream> stream;
    LONG size = 0;
    if (!OpenResourceStream(module, resourceId, stream, size)) return {};

    ComRef<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.get(), size, FALSE, IID_IPicture, picture.outVoid()))) return {};
    OLE_HANDLE handle = 0;
    short type = PICTYPE_UNINITIALIZED;
    if (FAILED(picture.get()->get_Type(&type)) || type != PICTYPE_BITMAP) return {};
    if (FAILED(picture.get()->get_Handle(&handle))) return {};

    // The picture object deletes its bitmap when released: keep a copy.
    HBITMAP source = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle));
    return GdiObject(CopyImage(source, IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace zuk
