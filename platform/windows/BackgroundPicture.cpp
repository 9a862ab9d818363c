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
struct ComTraits {
    using Handle = Interface*;
    static Handle Invalid() { return nullptr; }
    static void Release(Handle object) { object->Release(); }
};
template <typename Interface>
using ComRef = UniqueResource<ComTraits<Interface>>;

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
    void* target = GlobalLock(copy.Get());
    if (!target) return false;
    std::memcpy(target, bytes, length);
    GlobalUnlock(copy.Get());
    if (FAILED(CreateStreamOnHGlobal(copy.Get(), TRUE, stream.Out()))) return false;
    static_cast<void>(copy.Release());  // the stream owns it now
    size = static_cast<LONG>(length);
    return true;
}

}  // namespace

GdiObject LoadPictureResource(HINSTANCE module, int resourceId) {
    ComRef<IStream> stream;
    LONG size = 0;
    if (!OpenResourceStream(module, resourceId, stream, size)) return {};

    ComRef<IPicture> picture;
    if (FAILED(OleLoadPicture(stream.Get(), size, FALSE, IID_IPicture, reinterpret_cast<void**>(picture.Out())))) return {};
    OLE_HANDLE handle = 0;
    short type = PICTYPE_UNINITIALIZED;
    if (FAILED(picture.Get()->get_Type(&type)) || type != PICTYPE_BITMAP) return {};
    if (FAILED(picture.Get()->get_Handle(&handle))) return {};

    // The picture object deletes its bitmap when released: keep a copy.
    HBITMAP source = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle));
    return GdiObject(CopyImage(source, IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace zuk
