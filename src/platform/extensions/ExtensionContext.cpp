/*
 * Runs named calls on a native half and turns its status reports into dispatched events. Both
 * paths share callDepth_ and pending_: a report is queued first and the queue is drained only at
 * depth zero, so one made inside a call waits for the outermost callWith to unwind. The
 * constructor sets the native half's back pointer, which reportStatus needs to reach the queue.
 */
#include "platform/extensions/ExtensionContext.h"

#include "platform/debug/DebugConsole.h"

#include <exception>

namespace kwibo::platform {

ExtensionContext::ExtensionContext(std::string extensionId, std::unique_ptr<NativeExtension> native)
    : extensionId_(std::move(extensionId)), native_(std::move(native))
{
    if (native_) {
        native_->context_ = this;
    }
}

ExtensionContext::~ExtensionContext()
{
    // native_ is destroyed after this body, and after pending_. With the pointer cleared, a report
    // from the native half's destructor is dropped instead of reaching a half-destroyed context.
    if (native_) {
        native_->context_ = nullptr;
    }
}

ExtensionValue ExtensionContext::callWith(const std::string& name, const std::vector<ExtensionValue>& args)
{
    if (!native_) {
        DebugConsole::line("ExtensionContext " + extensionId_ + ": no native half; \"" + name + "\" gives none");
        return {};
    }
    std::optional<ExtensionValue> result;
    ++callDepth_;
    try {
        result = native_->call(name, args);
    } catch (const std::exception& e) {
        DebugConsole::line("ExtensionContext " + extensionId_ + ": \"" + name + "\" failed (" + e.what() +
                           "); gives none");
        // An engaged none, unlike an empty optional, so the missing-function line below is not
        // logged as well.
        result = ExtensionValue{};
    } catch (...) {
        DebugConsole::line("ExtensionContext " + extensionId_ + ": \"" + name + "\" failed; gives none");
        result = ExtensionValue{};
    }
    // Both catches come through here, so a throwing call cannot leave the depth raised and hold
    // reports back. A call nested in a call takes the depth through 1, 2, 1, 0, and only the last
    // step flushes.
    --callDepth_;
    if (!result) {
        DebugConsole::line("ExtensionContext " + extensionId_ + ": no native function \"" + name + "\"; gives none");
        result = ExtensionValue{};
    }
    // Keep the result: a status listener may destroy this context.
    ExtensionValue value = std::move(*result);
    if (callDepth_ == 0) {
        flushStatus();
    }
    return value;
}

void ExtensionContext::deliverStatus(std::string code, std::string level)
{
    pending_.push_back({std::move(code), std::move(level)});
    if (callDepth_ == 0) {
        flushStatus();
    }
}

void ExtensionContext::flushStatus()
{
    // A listener may report more, call in, or destroy the context; the loop
    // already under way delivers whatever is queued meanwhile.
    if (flushing_) {
        return;
    }
    flushing_ = true;
    const auto alive = lifetimeToken();
    while (!pending_.empty()) {
        Status status = std::move(pending_.front());
        pending_.pop_front();
        StatusEvent event(std::move(status.code), std::move(status.level));
        dispatchEvent(event);
        // Once the token has expired the members are gone, so not even flushing_ may be touched.
        if (alive.expired()) {
            return;
        }
    }
    flushing_ = false;
}

} // namespace kwibo::platform
