// Query texts, their lengths and request frames: pure functions, no port, no clock.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace rtulink {

enum TTransmissionMode : int { tmRtu = 0, tmAscii = 1 };
enum TAsciiMode : int { amLowerCase = 0, amUpperCase = 1 };
enum TProtocolVersion : int { pvOldFormat = 0, pvGB19582_2008 = 1 };

// The settings of the master that parsing, framing and judging read.
struct FramingSettings
{
    int mode = tmRtu;                      // 1 frames ASCII, any other value RTU
    bool endCheck = true;                  // ASCII answers end with CR LF
    int asciiOutput = amUpperCase;         // 0 lower-cases ASCII requests
    int protocolVersion = pvGB19582_2008;  // 0 old rules, any other value GB rules

    bool ascii() const { return mode == tmAscii; }
    bool oldRules() const { return protocolVersion == pvOldFormat; }
};

// A parsed request: its bytes without check bytes and the three lengths in the
// units of the mode (bytes with CRC in RTU, characters from ':' on in ASCII).
struct ParsedQuery
{
    QByteArray bytes;
    int requestLength = 1;
    int responseLength = 0;
    int exceptionLength = 0;
};

// Older rule set: vendor codes and count limits, no exception answers.
bool ParseQueryOld(const QByteArray &text, const FramingSettings &settings, ParsedQuery &out);
// GB rule set: broadcast (slave 0) and exception answers. Sets broadcastFlag for slave 0 and
// honours a flag that is already set.
bool ParseQueryGB(const QByteArray &text, const FramingSettings &settings, bool &broadcastFlag,
                  ParsedQuery &out);

// The failure lengths of a text that does not parse.
void setParseFailure(ParsedQuery &out);

// The null request: one byte 0x00, no check bytes.
QByteArray nullQuery();

// RTU frame (bytes + CRC) or ASCII frame (':' hex LRC CR LF) of parsed request bytes.
QByteArray frameRequest(const QByteArray &queryBytes, const FramingSettings &settings);

// 8-bit two's complement of the byte sum; 0 for length <= 0.
int Lrc8(const uint8_t *data, int length);
// CRC-16/MODBUS with its two bytes exchanged: the high byte is sent first; 0xFFFF for length <= 0.
int Crc16(const uint8_t *data, int length);

int32_t modToLong(const uint16_t *words, bool swap);
float modToFloat(const uint16_t *words, bool swap);
uint16_t modHi(const uint32_t *value);
uint16_t modLo(const uint32_t *value);

} // namespace rtulink
