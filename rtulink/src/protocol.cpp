#include "protocol.h"

#include <array>
#include <cstring>

namespace rtulink {

namespace {

// The two 256-entry tables of the Modbus serial-line CRC: entry i is the reflected
// polynomial 0xA001 applied to i, split into the byte that lands in the first register
// ("high" table) and the one that lands in the second ("low" table).
struct CrcTables
{
    std::array<uint8_t, 256> high{};
    std::array<uint8_t, 256> low{};
};

constexpr CrcTables makeCrcTables()
{
    CrcTables t;
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        t.high[i] = uint8_t(crc & 0xFF);
        t.low[i] = uint8_t(crc >> 8);
    }
    return t;
}

constexpr CrcTables crcTables = makeCrcTables();
static_assert(crcTables.high[1] == 0xC1 && crcTables.low[1] == 0xC0);
static_assert(crcTables.high[255] == 0x40 && crcTables.low[255] == 0x40);

uint32_t joinWords(const uint16_t *words, bool swap)
{
    return swap ? (uint32_t(words[0]) << 16) | words[1] : (uint32_t(words[1]) << 16) | words[0];
}

} // namespace

int Lrc8(const uint8_t *data, int length)
{
    if (!data || length <= 0)
        return 0;
    uint8_t sum = 0;
    for (int i = 0; i < length; ++i)
        sum = uint8_t(sum + data[i]);
    return uint8_t(-sum);
}

int Crc16(const uint8_t *data, int length)
{
    if (!data || length <= 0)
        return 0xFFFF;
    uint8_t first = 0xFF;
    uint8_t second = 0xFF;
    for (int i = 0; i < length; ++i) {
        const uint8_t index = first ^ data[i];
        first = crcTables.high[index] ^ second;
        second = crcTables.low[index];
    }
    return first * 256 + second;
}

int32_t modToLong(const uint16_t *words, bool swap)
{
    return int32_t(joinWords(words, swap));
}

float modToFloat(const uint16_t *words, bool swap)
{
    const uint32_t bits = joinWords(words, swap);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The first and second 16-bit word of the value as it lies in memory.
uint16_t modLo(const uint32_t *value)
{
    uint16_t halves[2];
    std::memcpy(halves, value, sizeof halves);
    return halves[0];
}

uint16_t modHi(const uint32_t *value)
{
    uint16_t halves[2];
    std::memcpy(halves, value, sizeof halves);
    return halves[1];
}

// Query-text parsing and request framing follow below.

} // namespace rtulink
