/*
 * Passes a status report to the owning context, which queues it; before a context has taken this
 * half, or once that context's destructor has begun, the report is dropped.
 */
#include "platform/extensions/NativeExtension.h"

#include "platform/debug/DebugConsole.h"
#include "platform/extensions/ExtensionContext.h"

namespace kwibo::platform {

void NativeExtension::reportStatus(const std::string& code, const std::string& level)
{
    if (context_ == nullptr) {
        DebugConsole::line("NativeExtension: status \"" + code + "\" reported outside a context; dropped");
        return;
    }
    context_->deliverStatus(code, level);
}

} // namespace kwibo::platform
