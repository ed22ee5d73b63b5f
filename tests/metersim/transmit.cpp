#include "transmit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <random>
#include <unistd.h>

namespace metersim {

volatile std::sig_atomic_t stopRequested = 0;

namespace {

constexpr auto ChunkPause = std::chrono::milliseconds(20);
constexpr auto WriteTimeout = std::chrono::seconds(1);
constexpr std::size_t SmallestChunk = 16;

// A wake-up comes late by the scheduling latency: sleep to this much before a deadline and
// spin the rest.
constexpr auto SpinMargin = std::chrono::microseconds(200);
// The kernel lets a poll's timer fire late by 0.1 % of its timeout: longer sleeps go in
// pieces, so that stays below the margin.
constexpr auto LongestNap = std::chrono::milliseconds(100);

sigset_t stopSignals;

void onStopSignal(int)
{
    stopRequested = 1;
}

timespec toTimespec(Clock::duration span)
{
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(span);
    timespec result{};
    result.tv_sec = secs.count();
    result.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(span - secs).count();
    return result;
}

void writeAll(int fd, const std::uint8_t *data, std::size_t size)
{
    while (size > 0 && !stopRequested) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        pollfd out{fd, POLLOUT, 0};
        if (waitFor(&out, 1, WriteTimeout) <= 0)
            return; // nobody drains the line: the answer is lost
    }
}

Bytes noise(int count, std::uint8_t slaveAddress)
{
    static std::mt19937 generator(7100);
    std::uniform_int_distribution<int> byte(0, 254);
    Bytes bytes;
    while (int(bytes.size()) < count) {
        // Skip the address, so the client cannot take the noise for the frame's start.
        int value = byte(generator);
        if (value >= slaveAddress)
            ++value;
        bytes.push_back(std::uint8_t(value));
    }
    return bytes;
}

} // namespace

Clock::duration LineTiming::chars(double count) const
{
    if (baud == 0)
        return Clock::duration::zero();
    const double seconds = count * bitsPerChar / baud;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::size_t defaultChunk(int baud, int bitsPerChar)
{
    const auto perMillisecond = std::size_t(std::ceil(double(baud) / bitsPerChar / 1000));
    return std::max(SmallestChunk, perMillisecond);
}

void catchStopSignals()
{
    struct sigaction stop
    {
    };
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0; // no SA_RESTART: a blocked write to standard output returns too
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
}

int waitFor(pollfd *fds, nfds_t count, Clock::duration timeout)
{
    // Held back between the check and the wait, let in atomically by ppoll.
    sigset_t open;
    sigprocmask(SIG_BLOCK, &stopSignals, &open);
    int ready = -1;
    int error = EINTR;
    if (!stopRequested) {
        const timespec span = toTimespec(timeout);
        ready = ppoll(fds, count, timeout < Clock::duration::zero() ? nullptr : &span, &open);
        error = errno;
    }
    sigprocmask(SIG_SETMASK, &open, nullptr);
    errno = error;
    return ready;
}

void sleepUntil(Clock::time_point then)
{
    while (!stopRequested) {
        const Clock::duration left = then - SpinMargin - Clock::now();
        if (left <= Clock::duration::zero())
            break;
        waitFor(nullptr, 0, std::min<Clock::duration>(left, LongestNap));
    }
    // steady_clock reads CLOCK_MONOTONIC without a system call.
    while (!stopRequested && Clock::now() < then) {
    }
}

void transmit(int fd, Bytes answer, const AnswerShape &shape, const LineTiming &line,
              const Frame &request, std::uint8_t slaveAddress)
{
    if (shape.badCrc && answer.size() >= 2) {
        answer[answer.size() - 2] ^= 0xFF;
        answer[answer.size() - 1] ^= 0xFF;
    }
    if (shape.noise > 0) {
        const Bytes garbage = noise(shape.noise, slaveAddress);
        answer.insert(answer.begin(), garbage.begin(), garbage.end());
    }
    if (answer.empty())
        return;
    // The client handed the request over at once: it is on the line for its own length from
    // its last byte on; then the 3.5-character turnaround.
    const Clock::time_point start = request.end + line.chars(double(request.bytes.size()) + 3.5) +
                                    std::chrono::milliseconds(shape.delayMs);

    // A split answer goes out in its own pieces, 20 ms apart.
    const bool split = shape.chunks > 1;
    const std::size_t chunk = line.baud == 0 ? answer.size() : std::max<std::size_t>(1, line.chunk);
    const std::size_t pieces = split ? std::min(std::size_t(shape.chunks), answer.size())
                                     : (answer.size() + chunk - 1) / chunk;
    std::size_t sent = 0;
    for (std::size_t i = 0; i < pieces && !stopRequested; ++i) {
        const std::size_t end =
            split ? answer.size() * (i + 1) / pieces : std::min(answer.size(), sent + chunk);
        // Each piece when its last byte would have left the line: the frame ends on time.
        Clock::time_point due = start + line.chars(double(end));
        if (split)
            due += ChunkPause * long(i);
        sleepUntil(due);
        writeAll(fd, answer.data() + sent, end - sent);
        sent = end;
    }
}

} // namespace metersim
