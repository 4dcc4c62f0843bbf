#pragma once

#include <png.h>

#include <cstddef>

namespace kwibo::platform {

// libpng's error and warning callbacks for the media module's readers and
// writers. The error pointer given to libpng is a char[kMessageSize] that
// receives the message; the error then longjmps to png_jmpbuf, so the frame
// that called setjmp must hold nothing with a destructor.
class PngErrorHandler {
public:
    static constexpr std::size_t kMessageSize = 256;

    static void onError(png_structp png, png_const_charp message);
    // Warnings are dropped: libpng recovers from them by itself.
    static void onWarning(png_structp png, png_const_charp message);
};

} // namespace kwibo::platform
