#pragma once

namespace kwibo::platform {

// The events of decode and encode jobs.
struct MediaEventType {
    // The job has its result (a bitmap, PNG bytes).
    static constexpr const char* Complete = "complete";
    // DataEvent<std::string> with the reason; the job has no result.
    static constexpr const char* IoError = "ioError";
};

} // namespace kwibo::platform
