// Owns one file descriptor and closes it when it goes out of scope.
#pragma once

#include <unistd.h>

#include "libs/handles/UniqueResource.h"

namespace zuk {

namespace detail {
struct FileDescriptorTraits {
    using Handle = int;
    static Handle Invalid() { return -1; }
    static void Release(Handle fd) { ::close(fd); }
};
}  // namespace detail

using UniqueFd = UniqueResource<detail::FileDescriptorTraits>;

}  // namespace zuk
