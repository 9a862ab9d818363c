/*
 * Records a variable's original state before its first change and restores all recorded variables
 * together.
 */
#include "backends/posix/EnvironmentAside.h"

#include <cstdlib>

namespace zuk {

EnvironmentAside::~EnvironmentAside() { GiveBack(); }

void EnvironmentAside::Keep(const std::string& name) {
    for (const Kept& kept : kept_)
        if (kept.name == name) return;  // the user's value was kept at the first change
    // The value is copied at once, because a later setenv may invalidate getenv's pointer.
    const char* value = std::getenv(name.c_str());
    // The flag distinguishes an unset variable from one set to empty text.
    kept_.push_back({name, value != nullptr, value != nullptr ? value : ""});
}

void EnvironmentAside::Set(const std::string& name, const std::string& value) {
    Keep(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void EnvironmentAside::Unset(const std::string& name) {
    Keep(name);
    ::unsetenv(name.c_str());
}

void EnvironmentAside::GiveBack() {
    for (const Kept& kept : kept_) {
        if (kept.had)
            ::setenv(kept.name.c_str(), kept.value.c_str(), 1);
        else
            ::unsetenv(kept.name.c_str());
    }
    // Makes the destructor's later call do nothing.
    kept_.clear();
}

}  // namespace zuk
