#pragma once

#include "text.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace metersim {

using Clock = std::chrono::steady_clock;

std::uint16_t modbusCrc(const std::uint8_t *data, std::size_t size);
void appendCrc(Bytes &frame);
bool crcMatches(const std::uint8_t *frame, std::size_t size);

struct Frame
{
    Bytes bytes;           // address, function, data, CRC
    Clock::time_point end; // when its last byte came in
};

// Cuts RTU requests out of the byte stream. The length comes from the function code; a
// frame whose CRC fails, or that cannot be a request, costs one byte and the search goes on,
// so the framer finds the next request after any garbage.
class RequestFramer
{
public:
    static constexpr std::size_t MaxFrame = 256;

    void feed(const std::uint8_t *data, std::size_t size, Clock::time_point now);
    std::optional<Frame> next();
    // The line went quiet: what is left can no longer grow into a request.
    void expire() { stale_ = true; }
    bool pending() const { return !buffer_.empty(); }
    Clock::time_point lastByte() const { return lastByte_; }

private:
    std::optional<std::size_t> frameLength() const; // nullopt: more bytes needed
    Frame take(std::size_t size);
    void dropByte();

    Bytes buffer_;
    std::vector<Clock::time_point> arrival_;
    Clock::time_point lastByte_{};
    bool stale_ = false;
};

} // namespace metersim
