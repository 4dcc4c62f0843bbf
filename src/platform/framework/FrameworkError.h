#pragma once

#include <stdexcept>
#include <string>

namespace kwibo::platform {

// A wiring fault in the command-mediator framework: an unmapped type, a
// dependency cycle, a class mapped twice. These are programming errors, so
// they are thrown and not caught.
class FrameworkError : public std::logic_error {
public:
    explicit FrameworkError(const std::string& what) : std::logic_error(what) {}
};

} // namespace kwibo::platform
