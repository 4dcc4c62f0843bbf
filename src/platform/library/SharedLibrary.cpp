/*
 * Thin wrappers over dlopen and dlsym; the handle open() returns is what resolve() passes on to
 * find().
 */
#include "platform/library/SharedLibrary.h"

#include <dlfcn.h>

namespace kwibo::platform {

void* SharedLibrary::open(const std::string& soname, std::string& error)
{
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Reading dlerror() also clears it, so the message is fetched once and kept.
        const char* why = dlerror();
        error = why != nullptr ? why : soname;
    }
    return handle;
}

void* SharedLibrary::find(void* handle, const char* name)
{
    return dlsym(handle, name);
}

} // namespace kwibo::platform
