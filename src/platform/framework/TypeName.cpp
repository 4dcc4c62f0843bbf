/*
 * Turns a type_info into a readable name with the C++ ABI demangler where available, else the raw
 * name().
 */
#include "platform/framework/TypeName.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define KWIBO_HAVE_CXXABI 1
#endif

namespace kwibo::platform {

std::string typeName(const std::type_info& type)
{
#ifdef KWIBO_HAVE_CXXABI
    int status = 0;
    // The demangler allocates with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name) {
        return name.get();
    }
#endif
    return type.name();
}

} // namespace kwibo::platform
