#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace kwibo::testing {

// A forked copy of the test process running one function and reporting
// through a pipe, so that a test can outlive it crashing, hanging or being
// killed. The child never returns into the test: it leaves with _exit.
class ChildProcess {
public:
    struct Exit {
        // Left by _exit (or the end of its function) with `code`.
        bool exited = false;
        int code = -1;
        // The signal that ended it, 0 when it exited.
        int signal = 0;
        // Still running at the deadline, and killed.
        bool timedOut = false;
        // Everything it wrote to the pipe.
        std::string output;
    };

    // Forks; the child runs `body` with the pipe's writing end and exits with
    // its result (99 when it throws).
    explicit ChildProcess(const std::function<int(int out)>& body);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills and reaps a child still running.
    ~ChildProcess();

    bool started() const { return pid_ > 0; }

    // Waits at most `timeout` for output; gives what arrived (empty at the
    // deadline or once the child has closed the pipe).
    std::string readSome(std::chrono::milliseconds timeout);
    // SIGKILL, at once.
    void kill();
    // Reads until the child closes the pipe or the deadline passes (then
    // kills it), and reaps it.
    Exit finish(std::chrono::milliseconds timeout);

    // The child's side: writes all of `text` to the pipe.
    static void send(int out, std::string_view text);

private:
    // Reads once; false at the end of the pipe.
    bool readOnce(std::string& into);

    pid_t pid_ = -1;
    int in_ = -1;
    bool ended_ = false;
    std::string output_;
};

} // namespace kwibo::testing
