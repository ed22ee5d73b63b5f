// Shared by the fuzz targets: how an input byte becomes settings, and how a broken invariant
// stops the run.
#pragma once

#include "protocol.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// A broken invariant is a finding like a sanitizer report: name it and abort, so libFuzzer
// keeps the input as a crash artifact.
[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_REQUIRE(condition)                                                                    \
    ((condition) ? void(0) : ::fuzzsupport::fail(#condition, __FILE__, __LINE__))

// The settings byte, bit by bit. Bit 5 picks the unusual encodings of the same choice (mode 2
// frames RTU, protocol version 7 follows the GB rules, ASCII output 3 is upper case).
enum SettingsBit : uint8_t {
    kAscii = 0x01,
    kEndCheck = 0x02,
    kUpperCase = 0x04,
    kGbRules = 0x08,
    kBroadcastPreset = 0x10,
    kOddValues = 0x20,
    kFrameError = 0x40,       // judging only
    kProtocolDisabled = 0x80, // judging only
};

inline rtulink::FramingSettings settingsFromByte(uint8_t b)
{
    const bool odd = b & kOddValues;
    rtulink::FramingSettings s;
    s.mode = (b & kAscii) ? rtulink::tmAscii : (odd ? 2 : rtulink::tmRtu);
    s.endCheck = b & kEndCheck;
    s.asciiOutput = (b & kUpperCase) ? (odd ? 3 : rtulink::amUpperCase) : rtulink::amLowerCase;
    s.protocolVersion = (b & kGbRules) ? (odd ? 7 : rtulink::pvGB19582_2008) : rtulink::pvOldFormat;
    return s;
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte a pair of hexadecimal digits stands for, or -1.
inline int hexPair(char high, char low)
{
    const int h = hexDigit(high);
    const int l = hexDigit(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

inline int byteAt(const QByteArray &bytes, qsizetype i)
{
    return i >= 0 && i < bytes.size() ? uint8_t(bytes[i]) : -1;
}

// 16-bit value high byte first, -1 when a byte is missing.
inline int wordAt(const QByteArray &bytes, qsizetype i)
{
    const int high = byteAt(bytes, i);
    const int low = byteAt(bytes, i + 1);
    return high < 0 || low < 0 ? -1 : high * 256 + low;
}

} // namespace fuzzsupport
