#pragma once

#include <string>
#include <utility>

namespace kwibo::platform {

// Outcome of a file operation that gives nothing back: success, or the
// reason it failed (an error text fit for a debug line).
class FileStatus {
public:
    static FileStatus success() { return FileStatus(true, {}); }
    static FileStatus failure(std::string error) { return FileStatus(false, std::move(error)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    FileStatus(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}

    bool ok_;
    std::string error_;
};

} // namespace kwibo::platform
