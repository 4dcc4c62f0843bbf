#pragma once

#include "platform/events/EventDispatcher.h"

#include <string>

namespace kwibo::platform {

// Base of the media module's queued jobs (decoding, encoding): a job ends
// once, with or without an error, and tells its listeners with one event.
class MediaJob : public EventDispatcher {
public:
    bool done() const { return done_; }
    bool failed() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }

    // The queue's side, once the job has ended: MediaEventType::Complete, or
    // MediaEventType::IoError (a DataEvent<std::string> with the reason, also
    // written as a debug line).
    void dispatchOutcome();

protected:
    // Ends the job; an empty error means it succeeded.
    void markDone(std::string error = {});

private:
    bool done_ = false;
    std::string error_;
};

} // namespace kwibo::platform
