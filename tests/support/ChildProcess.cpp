/*
 * Runs a function in a forked child and gathers what it writes to a pipe. The constructor keeps
 * the read end; readSome() takes output piece by piece, and finish() reads on to the end, collects
 * the child's exit status and returns all the output gathered. Without finish(), the destructor
 * kills and reaps the child.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kwibo::testing {

ChildProcess::ChildProcess(const std::function<int(int out)>& body)
{
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) {
        return;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Stays the exit code when body throws.
        int code = 99;
        try {
            code = body(fds[1]);
        } catch (...) {
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now; otherwise reading would never come to an end
    // when the child exits.
    pid_ = pid;
    in_ = fds[0];
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        kill();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (in_ >= 0) {
        ::close(in_);
    }
}

void ChildProcess::kill()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
}

bool ChildProcess::readOnce(std::string& into)
{
    char buffer[4096];
    const ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR) {
        // An interrupted read is not the end, so the caller may try again.
        return true;
    }
    ended_ = true;
    return false;
}

std::string ChildProcess::readSome(std::chrono::milliseconds timeout)
{
    std::string got;
    if (in_ < 0 || ended_) {
        return got;
    }
    pollfd fd{in_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) > 0) {
        readOnce(got);
    }
    output_ += got;
    return got;
}

ChildProcess::Exit ChildProcess::finish(std::chrono::milliseconds timeout)
{
    Exit out;
    if (pid_ <= 0) {
        return out;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (in_ >= 0 && !ended_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            out.timedOut = true;
            // Without the kill, waitpid() below could block for as long as the child runs.
            kill();
            break;
        }
        pollfd fd{in_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) > 0) {
            readOnce(output_);
        }
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // The child is reaped and its id may be reused, so the destructor must not signal it.
    pid_ = -1;
    out.exited = WIFEXITED(status);
    out.code = out.exited ? WEXITSTATUS(status) : -1;
    out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    out.output = output_;
    return out;
}

void ChildProcess::send(int out, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(out, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        // A pipe may take only part of the text; the loop sends the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace kwibo::testing
