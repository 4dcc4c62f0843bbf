#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/extensions/ExtensionValue.h"
#include "platform/extensions/NativeExtension.h"
#include "platform/extensions/StatusEvent.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kwibo::platform {

// The app's end of one native extension: synchronous calls by function
// name, and the native half's reports as StatusEvent ("status") events.
// Made by ExtensionRegistry::createContext; it owns its native half.
//
// Status events never reach listeners in the middle of a call: those the
// native half reports during one go out, in order, when the outermost call
// has returned.
class ExtensionContext : public EventDispatcher {
public:
    ExtensionContext(std::string extensionId, std::unique_ptr<NativeExtension> native);
    ~ExtensionContext() override;

    const std::string& extensionId() const { return extensionId_; }

    template <typename... Args> ExtensionValue call(const std::string& name, Args&&... args)
    {
        std::vector<ExtensionValue> values;
        values.reserve(sizeof...(Args));
        (values.emplace_back(std::forward<Args>(args)), ...);
        return callWith(name, values);
    }

    // A function the native half lacks, or one that fails, gives none with a
    // debug line.
    ExtensionValue callWith(const std::string& name, const std::vector<ExtensionValue>& args);

private:
    friend class NativeExtension;

    struct Status {
        std::string code;
        std::string level;
    };

    void deliverStatus(std::string code, std::string level);
    void flushStatus();

    std::string extensionId_;
    std::unique_ptr<NativeExtension> native_;
    std::deque<Status> pending_;
    int callDepth_ = 0;
    bool flushing_ = false;
};

} // namespace kwibo::platform
