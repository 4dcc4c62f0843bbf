/*
 * Records how a job ended and reports it to listeners. markDone() has to come first: until then
 * failed() is false and dispatchOutcome() would announce completion.
 */
#include "platform/media/MediaJob.h"

#include "platform/debug/DebugConsole.h"
#include "platform/events/DataEvent.h"
#include "platform/media/MediaEventType.h"

#include <utility>

namespace kwibo::platform {

void MediaJob::dispatchOutcome()
{
    if (failed()) {
        DebugConsole::line(error_);
        dispatchEvent(DataEvent<std::string>(MediaEventType::IoError, error_));
    } else {
        dispatchEvent(Event(MediaEventType::Complete));
    }
}

void MediaJob::markDone(std::string error)
{
    done_ = true;
    error_ = std::move(error);
}

} // namespace kwibo::platform
