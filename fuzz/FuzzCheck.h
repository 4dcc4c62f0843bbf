#pragma once

#include <cstdio>
#include <cstdlib>

namespace kwibo::fuzz {

// A property every input must keep; a broken one is a crash for libFuzzer,
// which then keeps the input.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

} // namespace kwibo::fuzz
