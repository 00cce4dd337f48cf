#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fixtures {

// A named pipe that answers a reader with the given bytes, to tell a reader that refuses pipes
// from one that waits on them, without hanging either way. A reader that opens the pipe the
// blocking way waits for a writer: the feeder, trying all the while, then gets in, writes the bytes
// and closes, so such a reader gets them and goes on (and the test sees them accepted). A reader
// that refuses pipes returns at once; Stop (or the destructor) then ends the feeder, which never
// found a reader to write to.
class FifoFeeder {
public:
    FifoFeeder(std::filesystem::path path, std::string bytes)
        : Path(std::move(path)), Bytes(std::move(bytes))
    {
        Made = mkfifo(Path.c_str(), 0600) == 0;
        if (Made) Feeder = std::thread([this] { Feed(); });
    }
    ~FifoFeeder() { Stop(); }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    bool IsMade() const { return Made; }
    void Stop()
    {
        Done = true;
        if (Feeder.joinable()) Feeder.join();
    }

private:
    void Feed()
    {
        // A reader that opened the pipe only to refuse it may be gone when the bytes come: the
        // write then fails instead of raising SIGPIPE for this thread.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!Done) {
            // Without a reader this fails at once (ENXIO) instead of waiting for one.
            const int fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                for (std::size_t at = 0; at < Bytes.size();) {
                    const ssize_t n = write(fd, Bytes.data() + at, Bytes.size() - at);
                    if (n < 0 && errno == EAGAIN) continue;
                    if (n <= 0) break;
                    at += static_cast<std::size_t>(n);
                }
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::filesystem::path Path;
    std::string Bytes;
    bool Made = false;
    std::atomic<bool> Done = false;
    std::thread Feeder;
};

} // namespace fixtures
