#pragma once

#include "platform/extensions/ExtensionValue.h"

#include <optional>
#include <string>
#include <vector>

namespace kwibo::platform {

class ExtensionContext;

// The native half of an extension, behind one ExtensionContext. It runs on
// the app's thread: calls are synchronous and status reports are handed to
// the app through reportStatus.
class NativeExtension {
public:
    NativeExtension() = default;
    NativeExtension(const NativeExtension&) = delete;
    NativeExtension& operator=(const NativeExtension&) = delete;
    virtual ~NativeExtension() = default;

    // The function called by name; std::nullopt when this half has no
    // function of that name (which is not the same as returning none).
    virtual std::optional<ExtensionValue> call(const std::string& name, const std::vector<ExtensionValue>& args) = 0;

protected:
    // Sends a status event from the owning context. One reported during a
    // call reaches the app's listeners once the call has returned.
    void reportStatus(const std::string& code, const std::string& level);

private:
    friend class ExtensionContext;
    ExtensionContext* context_ = nullptr;
};

} // namespace kwibo::platform
