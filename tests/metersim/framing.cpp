#include "framing.h"

#include <algorithm>

namespace metersim {

namespace {

// Request length in bytes (CRC included): fixed, or a byte of the request plus a constant.
struct LengthRule
{
    std::uint8_t function;
    std::uint8_t fixed;      // 0: taken from the count byte
    std::uint8_t countIndex; // position of the byte count
    std::uint8_t extra;      // bytes besides those the count byte counts
};

constexpr LengthRule lengthRules[] = {
    {0x01, 8, 0, 0},  {0x02, 8, 0, 0},   {0x03, 8, 0, 0}, {0x04, 8, 0, 0}, {0x05, 8, 0, 0},
    {0x06, 8, 0, 0},  {0x07, 4, 0, 0},   {0x08, 8, 0, 0}, {0x0B, 4, 0, 0}, {0x0C, 4, 0, 0},
    {0x0F, 0, 6, 9},  {0x10, 0, 6, 9},   {0x11, 4, 0, 0}, {0x14, 0, 2, 5}, {0x15, 0, 2, 5},
    {0x16, 10, 0, 0}, {0x17, 0, 10, 13}, {0x28, 8, 0, 0}, {0x6A, 0, 6, 9},
};

const LengthRule *ruleFor(std::uint8_t function)
{
    for (const LengthRule &rule : lengthRules) {
        if (rule.function == function)
            return &rule;
    }
    return nullptr;
}

constexpr std::size_t MinFrame = 4; // address, function, CRC

} // namespace

std::uint16_t modbusCrc(const std::uint8_t *data, std::size_t size)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

void appendCrc(Bytes &frame)
{
    const std::uint16_t crc = modbusCrc(frame.data(), frame.size());
    frame.push_back(crc & 0xFF);
    frame.push_back(crc >> 8);
}

bool crcMatches(const std::uint8_t *frame, std::size_t size)
{
    if (size < 3)
        return false;
    const std::uint16_t crc = modbusCrc(frame, size - 2);
    return frame[size - 2] == (crc & 0xFF) && frame[size - 1] == (crc >> 8);
}

void RequestFramer::feed(const std::uint8_t *data, std::size_t size, Clock::time_point now)
{
    buffer_.insert(buffer_.end(), data, data + size);
    arrival_.insert(arrival_.end(), size, now);
    lastByte_ = now;
    stale_ = false;
}

std::optional<Frame> RequestFramer::next()
{
    while (!buffer_.empty()) {
        if (const auto length = frameLength()) {
            if (*length > 0)
                return take(*length);
            dropByte(); // cannot start a request here
        } else if (stale_) {
            dropByte();
        } else {
            return std::nullopt;
        }
    }
    stale_ = false;
    return std::nullopt;
}

// Length of the valid request at the buffer's start, 0 when none can start there, nullopt
// while more bytes may complete one.
std::optional<std::size_t> RequestFramer::frameLength() const
{
    const std::size_t have = buffer_.size();
    if (have < 2)
        return std::nullopt;
    if (const LengthRule *rule = ruleFor(buffer_[1])) {
        std::size_t need = rule->fixed;
        if (need == 0) {
            if (have <= rule->countIndex)
                return std::nullopt;
            need = std::size_t(buffer_[rule->countIndex]) + rule->extra;
        }
        if (need > MaxFrame)
            return 0;
        if (have < need)
            return std::nullopt;
        return crcMatches(buffer_.data(), need) ? need : 0;
    }
    // No length rule for this function: the first length whose CRC fits.
    const std::size_t limit = std::min(have, MaxFrame);
    for (std::size_t size = MinFrame; size <= limit; ++size) {
        if (crcMatches(buffer_.data(), size))
            return size;
    }
    if (have >= MaxFrame)
        return 0;
    return std::nullopt;
}

Frame RequestFramer::take(std::size_t size)
{
    Frame frame{Bytes(buffer_.begin(), buffer_.begin() + size), arrival_[size - 1]};
    buffer_.erase(buffer_.begin(), buffer_.begin() + size);
    arrival_.erase(arrival_.begin(), arrival_.begin() + size);
    return frame;
}

void RequestFramer::dropByte()
{
    buffer_.erase(buffer_.begin());
    arrival_.erase(arrival_.begin());
}

} // namespace metersim
