/*
 * Copies libpng's error text, cut to fit, into the caller's buffer when there is one, then jumps
 * to the setjmp point instead of returning.
 */
#include "platform/media/PngErrorHandler.h"

#include <cstdio>

namespace kwibo::platform {

void PngErrorHandler::onError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<char*>(png_get_error_ptr(png));
    if (text != nullptr) {
        std::snprintf(text, kMessageSize, "%s", message != nullptr ? message : "unknown libpng error");
    }
    png_longjmp(png, 1);
}

void PngErrorHandler::onWarning(png_structp, png_const_charp) {}

} // namespace kwibo::platform
