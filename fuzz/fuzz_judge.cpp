// Answer judging: any received bytes against a request.
//
// Input layout:
//   byte 0   settings (see fuzzsupport.h), plus frame error and protocol off
//   byte 1   the request: 0x00-0x7F a query text of that many bytes taken from the input and
//            parsed under the settings; 0x80-0xBF one of the valid texts below, parsed the same
//            way; 0xC0-0xFF (low 6 bits) raw request bytes from the input, followed by the
//            answer and exception lengths as signed 32-bit values, high byte first
//   byte 2   how the rest becomes the received bytes (ReceivedBit)
//   rest     the received bytes
#include "fuzzsupport.h"
#include "judge.h"
#include "protocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace rtulink;
using fuzzsupport::byteAt;
using fuzzsupport::wordAt;

namespace {

// Valid texts under one rule set or both, so the fuzzer starts from requests that parse.
constexpr const char *kRequests[] = {
    "01,03,00,00,00,02",
    "01,03,00,00,00,0A",
    "01,04,00,10,00,01",
    "01,01,00,00,00,0A",
    "01,02,00,13,00,25",
    "01,05,00,10,FF,00",
    "01,06,00,01,00,03",
    "01,0F,00,13,00,0A,02,CD,01",
    "01,10,00,00,00,02,04,00,01,00,02",
    "01,6A,00,00,00,01,02,00,07",
    "01,14,0E,06,00,04,00,01,00,02,06,00,03,00,09,00,02",
    "01,15,0D,06,00,04,00,07,00,03,06,AF,04,BE,10,0D",
    "01,28,00,00,00,05",
    "01,29,00,10,00,05,HELLO",
    "01,83,00,00,00,02",
    "01,85,00,01,FF,00",
    "01,91,02,00,01",
    "01,B0,00,00,00,01,02,00,05",
    "01,C3,00,00,00,02",
    "01,C4",
    "01,41,00,00",
    "00,10,00,00,00,01,02,00,07",
    "F7,03,00,00,00,7F",
};

// Byte 2: bit 0 wraps the material in a frame with a right check (RTU CRC, or ':' hex LRC
// CR LF); bit 1 starts it with the request's slave and function code, bit 2 then with the
// function code + 0x80; bit 3 writes the ASCII hex in lower case; bits 4-5 count bytes of
// noise taken before the frame, bits 6-7 bytes of tail after it.
enum ReceivedBit : uint8_t { kSeal = 0x01, kHead = 0x02, kExceptionHead = 0x04, kLowerHex = 0x08 };

class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : p(data), left(size) {}
    size_t remaining() const { return left; }
    uint8_t byte() { return left > 0 ? (--left, *p++) : 0; }
    QByteArray bytes(size_t count)
    {
        count = std::min(count, left);
        QByteArray out(reinterpret_cast<const char *>(p), qsizetype(count));
        p += count;
        left -= count;
        return out;
    }
    // Big-endian, so that any int (negative, zero, huge) can stand in for a length.
    int int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return int32_t(value);
    }

private:
    const uint8_t *p;
    size_t left;
};

struct Request
{
    QByteArray bytes;
    int responseLength = 0;
    int exceptionLength = 0;
    bool broadcast = false;
};

// Parses as the engine does: the rule set of the settings, failure lengths on failure.
Request parsedRequest(QByteArrayView text, const FramingSettings &settings, bool presetBroadcast)
{
    ParsedQuery parsed;
    Request request;
    request.broadcast = presetBroadcast;
    const bool ok = settings.oldRules() ? ParseQueryOld(text, settings, parsed)
                                        : ParseQueryGB(text, settings, request.broadcast, parsed);
    if (!ok)
        setParseFailure(parsed);
    request.bytes = parsed.bytes;
    request.responseLength = parsed.responseLength;
    request.exceptionLength = settings.oldRules() ? 0 : parsed.exceptionLength;
    return request;
}

Request readRequest(Reader &in, const FramingSettings &settings, bool presetBroadcast)
{
    const uint8_t choice = in.byte();
    if (choice < 0x80)
        return parsedRequest(in.bytes(choice), settings, presetBroadcast);
    if (choice < 0xC0) {
        const char *text = kRequests[(choice & 0x3F) % std::size(kRequests)];
        return parsedRequest(QByteArrayView(text), settings, presetBroadcast);
    }
    Request request;
    request.bytes = in.bytes(choice & 0x3F);
    request.responseLength = in.int32();
    request.exceptionLength = in.int32();
    request.broadcast = presetBroadcast;
    return request;
}

QByteArray received(Reader &in, const QByteArray &query, const FramingSettings &settings)
{
    const uint8_t shape = in.byte();
    const QByteArray noise = in.bytes((shape >> 4) & 3);
    const size_t tailSize = (shape >> 6) & 3;
    QByteArray body;
    if (shape & kHead) {
        body.append(char(byteAt(query, 0)));
        body.append(char(byteAt(query, 1) + ((shape & kExceptionHead) ? 0x80 : 0)));
    }
    body.append(in.bytes(in.remaining() > tailSize ? in.remaining() - tailSize : 0));
    const QByteArray tail = in.bytes(tailSize);
    if (!(shape & kSeal))
        return noise + body + tail;
    if (settings.ascii()) {
        QByteArray text = body.toHex();
        if (!(shape & kLowerHex))
            text = text.toUpper();
        const auto *chars = reinterpret_cast<const uint8_t *>(text.constData());
        const QByteArray lrc = QByteArray(1, char(Lrc8(chars, int(text.size())))).toHex().toUpper();
        return noise + ':' + text + lrc + "\r\n" + tail;
    }
    const int crc = Crc16(reinterpret_cast<const uint8_t *>(body.constData()), int(body.size()));
    return noise + body + char(crc >> 8) + char(crc & 0xFF) + tail;
}

// The function code each answer event belongs to, and the rule sets that know it.
struct EventRow
{
    AnswerEvent event;
    int function;
    bool old;
    bool gb;
};

constexpr EventRow kEventRows[] = {
    {AnswerEvent::F01, 0x01, true, true},  {AnswerEvent::F02, 0x02, true, true},
    {AnswerEvent::F03, 0x03, true, true},  {AnswerEvent::F04, 0x04, true, true},
    {AnswerEvent::F05, 0x05, true, true},  {AnswerEvent::F06, 0x06, true, true},
    {AnswerEvent::F0F, 0x0F, true, true},  {AnswerEvent::F10, 0x10, true, true},
    {AnswerEvent::F6A, 0x6A, false, true}, {AnswerEvent::F14, 0x14, true, true},
    {AnswerEvent::F15, 0x15, true, true},  {AnswerEvent::F28, 0x28, true, false},
    {AnswerEvent::F29, 0x29, true, false}, {AnswerEvent::F83, 0x83, true, false},
    {AnswerEvent::F85, 0x85, true, false}, {AnswerEvent::F91, 0x91, true, false},
    {AnswerEvent::FB0, 0xB0, true, false}, {AnswerEvent::FC3, 0xC3, true, false},
    {AnswerEvent::FC4, 0xC4, true, false},
};

const EventRow *rowOf(AnswerEvent event)
{
    for (const EventRow &row : kEventRows) {
        if (row.event == event)
            return &row;
    }
    return nullptr;
}

// An answer event carries what the request asked for.
void checkAnswerData(const Verdict &v, const QByteArray &q)
{
    const int n = wordAt(q, 4);
    switch (v.event) {
    case AnswerEvent::F01:
    case AnswerEvent::F02:
        FUZZ_REQUIRE(n >= 0 && v.bools.size() == n);
        for (const uint8_t bit : v.bools)
            FUZZ_REQUIRE(bit <= 1);
        break;
    case AnswerEvent::F03:
    case AnswerEvent::F04:
    case AnswerEvent::F83:
    case AnswerEvent::FC3:
        FUZZ_REQUIRE(n >= 0 && v.words.size() == n);
        break;
    case AnswerEvent::F28:
        FUZZ_REQUIRE(n >= 0 && v.text.size() == n);
        break;
    case AnswerEvent::F05:
    case AnswerEvent::F06:
    case AnswerEvent::F0F:
    case AnswerEvent::F10:
    case AnswerEvent::F6A:
    case AnswerEvent::F29:
    case AnswerEvent::F85:
    case AnswerEvent::FB0:
        FUZZ_REQUIRE(n >= 0 && v.value == n);
        FUZZ_REQUIRE(v.startAddr == wordAt(q, 2));
        break;
    case AnswerEvent::F14:
        FUZZ_REQUIRE(v.subResps.size() == byteAt(q, 2) / 7);
        for (qsizetype i = 0; i < v.subResps.size(); ++i)
            FUZZ_REQUIRE(v.subResps[i].data.size() == wordAt(q, 8 + 7 * i));
        break;
    default:
        break;
    }
    if (v.event != AnswerEvent::FC4)
        FUZZ_REQUIRE(v.slave == byteAt(q, 0));
}

void checkVerdict(const Verdict &v, const JudgeInput &in)
{
    const bool gb = !in.settings.oldRules();
    FUZZ_REQUIRE(v.result >= 0 && v.result <= 4);
    // One event at most, and the one that fits the result.
    const bool failed = v.result == 1 || v.result == 2 || v.result == 3;
    FUZZ_REQUIRE(failed == (v.event == AnswerEvent::ResponseError));
    FUZZ_REQUIRE((v.result == 4) == (v.event == AnswerEvent::Exception));
    if (v.result == 4) {
        FUZZ_REQUIRE(gb && !in.settings.ascii()); // an ASCII exception answer is never found
        FUZZ_REQUIRE(v.exceptionCode >= 0 && v.exceptionCode <= 0xFF);
        FUZZ_REQUIRE(v.slave == byteAt(in.queryBytes, 0));
    } else {
        FUZZ_REQUIRE(v.exceptionCode == -1);
    }
    FUZZ_REQUIRE(v.noResponse == (in.protocolEnabled && gb && in.received.isEmpty()));
    const bool judgesNothing =
        !in.protocolEnabled || (gb && in.broadcast) || in.responseLength <= 0;
    if (judgesNothing)
        FUZZ_REQUIRE(v.result == 0 && v.event == AnswerEvent::None);
    if (v.result == 1)
        FUZZ_REQUIRE(gb ? in.received.isEmpty() : in.received.size() < in.responseLength);
    if (v.result != 0 || v.event == AnswerEvent::None)
        return;
    const EventRow *row = rowOf(v.event);
    FUZZ_REQUIRE(row != nullptr);
    FUZZ_REQUIRE(row->function == byteAt(in.queryBytes, 1));
    FUZZ_REQUIRE(gb ? row->gb : row->old);
    checkAnswerData(v, in.queryBytes);
}

// The two steps on their own, with whatever the input holds.
void checkSteps(const JudgeInput &in)
{
    QByteArray frame;
    if (ExtractFrame(in, frame)) {
        FUZZ_REQUIRE(frame.size() >= 2 && frame.size() <= in.received.size());
        FUZZ_REQUIRE(byteAt(frame, 0) == byteAt(in.queryBytes, 0));
        const int function = byteAt(in.queryBytes, 1);
        const bool exceptionAnswer =
            !in.settings.ascii() && !in.settings.oldRules() && byteAt(frame, 1) == function + 0x80;
        FUZZ_REQUIRE(byteAt(frame, 1) == function || exceptionAnswer);
    }
    int exceptionCode = 12345;
    const bool valid = ValidateResponse(in.received, in.queryBytes, in.settings, exceptionCode);
    FUZZ_REQUIRE(exceptionCode >= -1 && exceptionCode <= 0xFF);
    if (valid)
        FUZZ_REQUIRE(exceptionCode == -1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader reader(data, size);
    const uint8_t settingsByte = reader.byte();
    JudgeInput in;
    in.settings = fuzzsupport::settingsFromByte(settingsByte);
    in.protocolEnabled = !(settingsByte & fuzzsupport::kProtocolDisabled);
    in.frameError = settingsByte & fuzzsupport::kFrameError;
    const Request request =
        readRequest(reader, in.settings, settingsByte & fuzzsupport::kBroadcastPreset);
    in.queryBytes = request.bytes;
    in.responseLength = request.responseLength;
    in.exceptionLength = request.exceptionLength;
    in.broadcast = request.broadcast;
    in.received = received(reader, in.queryBytes, in.settings);

    const Verdict verdict = judgeResponse(in);
    checkVerdict(verdict, in);
    checkSteps(in);
    return 0;
}
