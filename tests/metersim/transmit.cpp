#include "transmit.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <random>
#include <unistd.h>

namespace metersim {

volatile std::sig_atomic_t stopRequested = 0;

namespace {

constexpr auto ChunkPause = std::chrono::milliseconds(20);
constexpr int WriteTimeoutMs = 1000;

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
        if (poll(&out, 1, WriteTimeoutMs) <= 0)
            return; // nobody drains the line: the answer is lost
    }
}

// Byte by byte, each when its last bit would have left the line.
void writePaced(int fd, const std::uint8_t *data, std::size_t size, const LineTiming &line)
{
    if (line.baud == 0) {
        writeAll(fd, data, size);
        return;
    }
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < size && !stopRequested; ++i) {
        sleepUntil(start + line.chars(double(i + 1)));
        writeAll(fd, data + i, 1);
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

void sleepUntil(Clock::time_point then)
{
    // steady_clock is CLOCK_MONOTONIC here.
    const auto since = then.time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec until{};
    until.tv_sec = secs.count();
    until.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs).count();
    while (!stopRequested &&
           clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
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
    // The request's own time on the line, then the 3.5-character turnaround.
    sleepUntil(request.start + line.chars(double(request.bytes.size()) + 3.5));
    if (shape.delayMs > 0)
        sleepUntil(Clock::now() + std::chrono::milliseconds(shape.delayMs));

    const std::size_t chunks = std::min<std::size_t>(std::size_t(shape.chunks), answer.size());
    std::size_t sent = 0;
    for (std::size_t i = 0; i < chunks && !stopRequested; ++i) {
        if (i > 0)
            sleepUntil(Clock::now() + ChunkPause);
        const std::size_t end = answer.size() * (i + 1) / chunks;
        writePaced(fd, answer.data() + sent, end - sent, line);
        sent = end;
    }
}

} // namespace metersim
