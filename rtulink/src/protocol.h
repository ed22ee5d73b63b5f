// Query texts, their lengths and request frames: pure functions, no port, no clock.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace rtulink {

enum TTransmissionMode : int { tmRtu = 0, tmAscii = 1 };
enum TAsciiMode : int { amLowerCase = 0, amUpperCase = 1 };
enum TProtocolVersion : int { pvOldFormat = 0, pvGB19582_2008 = 1 };

// The settings of the master that parsing, framing and judging read.
struct FramingSettings
{
    int mode = tmRtu;                     // 1 frames ASCII, any other value RTU
    bool endCheck = true;                 // ASCII answers end with CR LF
    int asciiOutput = amUpperCase;        // 0 lower-cases ASCII requests
    int protocolVersion = pvGB19582_2008; // 0 old rules, any other value GB rules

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

// Both parsers read pairs of hexadecimal digits, each followed by one separator character
// that is skipped unread. They start out.bytes empty and fill it as they go: on success it
// holds the request cut to its length and the three lengths are set; on failure out.bytes
// keeps what was read so far, the lengths are left alone and the caller applies
// setParseFailure. Any bytes are safe to pass; texts over 16 MiB simply fail.

// Older rule set: vendor codes and count limits, no exception answers (exceptionLength is
// always left at 0). Function 0x29 carries free text after its sixth byte.
bool ParseQueryOld(QByteArrayView text, const FramingSettings &settings, ParsedQuery &out);
// GB rule set: broadcast (slave 0) and exception answers. Sets broadcastFlag for slave 0 and
// honours a flag that is already set; a function code without a rule of its own is sent as
// it stands.
bool ParseQueryGB(QByteArrayView text, const FramingSettings &settings, bool &broadcastFlag,
                  ParsedQuery &out);

// The failure lengths of a text that does not parse: request 1, answer 0, exception 0.
void setParseFailure(ParsedQuery &out);

// The null request: one byte 0x00, no check bytes.
QByteArray nullQuery();

// RTU frame (bytes + CRC, high byte of Crc16 first) or ASCII frame (':' hex LRC CR LF) of
// parsed request bytes. In ASCII the LRC covers the hexadecimal characters; under the old
// rules a 0x29 request sends everything after its sixth byte as raw characters.
QByteArray frameRequest(QByteArrayView queryBytes, const FramingSettings &settings);

// The byte two hexadecimal digits (either case) stand for; -1 when either is no digit.
int parseHexPair(char high, char low);

// 8-bit two's complement of the byte sum; 0 for length <= 0.
int Lrc8(const uint8_t *data, int length);
// CRC-16/MODBUS with its two bytes exchanged: the high byte is sent first; 0xFFFF for length <= 0.
int Crc16(const uint8_t *data, int length);

int32_t modToLong(const uint16_t *words, bool swap);
float modToFloat(const uint16_t *words, bool swap);
uint16_t modHi(const uint32_t *value);
uint16_t modLo(const uint32_t *value);

} // namespace rtulink
