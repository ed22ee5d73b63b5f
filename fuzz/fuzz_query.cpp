// Query texts: the first byte picks the settings (see fuzzsupport.h), the rest is the text.
// Parses it under the chosen rule set and frames what parses; also frames the raw bytes, since
// framing must take any bytes.
#include "fuzzsupport.h"
#include "protocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace rtulink;
using fuzzsupport::byteAt;
using fuzzsupport::hexPair;

namespace {

constexpr int kUntouched = -12345;
constexpr int kFreeTextFunction = 0x29;
constexpr int kFreeTextAfter = 6;

const uint8_t *data(const QByteArray &bytes)
{
    return reinterpret_cast<const uint8_t *>(bytes.constData());
}

// Under the GB rules the write blocks take p from their byte count without asking that the
// text holds that many bytes, so the request length may count bytes the frame lacks.
bool mayRunShort(const FramingSettings &settings, int function, bool broadcast)
{
    if (settings.oldRules())
        return false;
    return function == 0x0F || function == 0x10 || function == 0x6A ||
           (broadcast && function == 0x15);
}

// ':' hex-text LRC CR LF; the hex text decodes back to the bytes, the raw tail is the bytes
// themselves; the LRC covers the characters; one case throughout.
void checkAsciiFrame(const QByteArray &frame, QByteArrayView bytes, qsizetype hexBytes,
                     bool lowerCase)
{
    const qsizetype textSize = 2 * hexBytes + (bytes.size() - hexBytes);
    FUZZ_REQUIRE(frame.size() == textSize + 5);
    FUZZ_REQUIRE(frame.startsWith(':') && frame.endsWith("\r\n"));
    const QByteArray text = frame.mid(1, textSize);
    const int lrc = hexPair(frame[textSize + 1], frame[textSize + 2]);
    FUZZ_REQUIRE(lrc == Lrc8(data(text), int(text.size())));
    FUZZ_REQUIRE(lrc >= 0 && lrc <= 0xFF);
    // The LRC is the two's complement of the sum: text plus LRC sums to 0.
    FUZZ_REQUIRE(Lrc8(data(text + char(lrc)), int(text.size() + 1)) == 0);
    for (qsizetype i = 0; i < hexBytes; ++i) {
        FUZZ_REQUIRE(hexPair(text[2 * i], text[2 * i + 1]) == uint8_t(bytes[i]));
        for (const char c : {text[2 * i], text[2 * i + 1]})
            FUZZ_REQUIRE(lowerCase ? !(c >= 'A' && c <= 'F') : !(c >= 'a' && c <= 'f'));
    }
    QByteArray raw = bytes.sliced(hexBytes).toByteArray();
    if (lowerCase) {
        for (char &c : raw) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a'); // only A-Z change
        }
    }
    FUZZ_REQUIRE(text.sliced(2 * hexBytes) == raw);
    if (lowerCase) {
        for (const char c : frame)
            FUZZ_REQUIRE(!(c >= 'A' && c <= 'Z'));
    }
}

// Frames any bytes and checks the frame's shape; returns the frame.
QByteArray checkFrame(QByteArrayView bytes, const FramingSettings &settings)
{
    const QByteArray frame = frameRequest(bytes, settings);
    if (settings.ascii()) {
        const bool freeText =
            settings.oldRules() && bytes.size() >= 2 && uint8_t(bytes[1]) == kFreeTextFunction;
        const qsizetype hexBytes =
            freeText ? std::min<qsizetype>(kFreeTextAfter, bytes.size()) : bytes.size();
        checkAsciiFrame(frame, bytes, hexBytes, settings.asciiOutput == amLowerCase);
        return frame;
    }
    FUZZ_REQUIRE(frame.size() == bytes.size() + 2);
    FUZZ_REQUIRE(frame.startsWith(bytes));
    const int crc = Crc16(data(frame), int(bytes.size()));
    FUZZ_REQUIRE(crc >= 0 && crc <= 0xFFFF);
    FUZZ_REQUIRE(uint8_t(frame[bytes.size()]) == (crc >> 8));
    FUZZ_REQUIRE(uint8_t(frame[bytes.size() + 1]) == (crc & 0xFF));
    // CRC-16/MODBUS over a message followed by its CRC leaves no remainder.
    FUZZ_REQUIRE(Crc16(data(frame), int(frame.size())) == 0);
    return frame;
}

// The parsed bytes are the text's hexadecimal pairs (one separator after each), and under the
// old rules a 0x29 request carries the text after its sixth pair raw.
void checkBytesFromText(QByteArrayView text, const QByteArray &bytes, bool oldRules)
{
    const bool freeText = oldRules && byteAt(bytes, 1) == kFreeTextFunction;
    const qsizetype hexBytes = freeText ? kFreeTextAfter : bytes.size();
    for (qsizetype i = 0; i < hexBytes; ++i) {
        FUZZ_REQUIRE(3 * i + 1 < text.size());
        FUZZ_REQUIRE(hexPair(text[3 * i], text[3 * i + 1]) == uint8_t(bytes[i]));
    }
    if (freeText && bytes.size() > kFreeTextAfter) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(kFreeTextAfter);
        FUZZ_REQUIRE(text.size() >= 18 && text.sliced(18).startsWith(rest));
    }
}

void checkLengths(const ParsedQuery &out, const FramingSettings &settings, bool broadcast)
{
    FUZZ_REQUIRE(out.requestLength > 0);
    FUZZ_REQUIRE(out.responseLength >= 0);
    FUZZ_REQUIRE(out.exceptionLength >= 0);
    const int checkUnits = settings.ascii() ? 5 : 2;
    const int answerEnd = settings.ascii() && settings.endCheck ? 2 : 0;
    if (settings.oldRules()) {
        FUZZ_REQUIRE(out.exceptionLength == 0);
        // Old count limits: 254 bytes, 65534 for 0x83 and 0xC3.
        FUZZ_REQUIRE(out.responseLength <= 2 * 65534 + checkUnits);
        if (byteAt(out.bytes, 1) != 0x83 && byteAt(out.bytes, 1) != 0xC3)
            FUZZ_REQUIRE(out.responseLength <= 2 * 254 + checkUnits);
    } else if (broadcast) {
        FUZZ_REQUIRE(out.responseLength == 0 && out.exceptionLength == 0);
    } else {
        // Slave, function | 0x80, exception code.
        FUZZ_REQUIRE(out.exceptionLength == (settings.ascii() ? 2 * 3 + 3 + answerEnd : 3 + 2));
        FUZZ_REQUIRE(out.responseLength > 0);
    }
}

void fuzzParse(QByteArrayView text, const FramingSettings &settings, bool presetBroadcast)
{
    ParsedQuery out;
    out.requestLength = out.responseLength = out.exceptionLength = kUntouched;
    bool broadcast = presetBroadcast;
    const bool ok = settings.oldRules() ? ParseQueryOld(text, settings, out)
                                        : ParseQueryGB(text, settings, broadcast, out);
    if (settings.oldRules())
        FUZZ_REQUIRE(broadcast == presetBroadcast);
    else if (presetBroadcast)
        FUZZ_REQUIRE(broadcast); // the parser sets the flag, never clears it
    if (!ok) {
        FUZZ_REQUIRE(out.requestLength == kUntouched && out.responseLength == kUntouched);
        return;
    }
    FUZZ_REQUIRE(out.bytes.size() >= 2);
    if (!settings.oldRules() && out.bytes[0] == 0)
        FUZZ_REQUIRE(broadcast);
    checkBytesFromText(text, out.bytes, settings.oldRules());
    checkLengths(out, settings, broadcast);

    const QByteArray frame = checkFrame(out.bytes, settings);
    if (mayRunShort(settings, uint8_t(out.bytes[1]), broadcast))
        FUZZ_REQUIRE(frame.size() <= out.requestLength);
    else
        FUZZ_REQUIRE(frame.size() == out.requestLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t settingsByte = input[0];
    const FramingSettings settings = fuzzsupport::settingsFromByte(settingsByte);
    const QByteArrayView text(reinterpret_cast<const char *>(input + 1), qsizetype(size - 1));

    fuzzParse(text, settings, settingsByte & fuzzsupport::kBroadcastPreset);
    checkFrame(text, settings);

    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        FUZZ_REQUIRE(parseHexPair(text[i], text[i + 1]) == hexPair(text[i], text[i + 1]));

    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    FUZZ_REQUIRE(Lrc8(bytes, 0) == 0 && Lrc8(bytes, -int(size)) == 0);
    FUZZ_REQUIRE(Crc16(bytes, 0) == 0xFFFF && Crc16(bytes, -int(size)) == 0xFFFF);
    return 0;
}
