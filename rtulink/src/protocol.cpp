#include "protocol.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <span>

namespace rtulink {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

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

int parseHexPair(char high, char low)
{
    const int h = hexDigit(high);
    const int l = hexDigit(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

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

namespace {

// ---- Tokenising --------------------------------------------------------------------------

// Longer texts fail outright, which keeps every length below well inside int.
constexpr qsizetype kMaxTextLength = qsizetype(1) << 24;

// Under the old rules this function carries free text after its sixth byte.
constexpr int kFreeTextFunction = 0x29;
constexpr int kFreeTextAfter = 6;

// Each pair is followed by one separator, skipped unread; a single character at the end is
// ignored. With freeText, a 0x29 request takes the rest of the text raw after its sixth pair.
bool tokenise(QByteArrayView text, bool freeText, QByteArray &bytes)
{
    bytes.clear();
    if (text.size() > kMaxTextLength)
        return false;
    qsizetype pos = 0;
    while (text.size() - pos >= 2) {
        const int value = parseHexPair(text[pos], text[pos + 1]);
        if (value < 0)
            return false;
        bytes.append(char(value));
        pos += 3;
        if (freeText && bytes.size() == kFreeTextAfter && uint8_t(bytes[1]) == kFreeTextFunction) {
            if (pos < text.size())
                bytes.append(text.sliced(pos));
            break;
        }
    }
    return bytes.size() >= 2;
}

// ---- Rules by function code --------------------------------------------------------------

// The parsed request as the rules read it; a field beyond the parsed bytes reads as 0.
struct Request
{
    QByteArrayView bytes;

    int size() const { return int(bytes.size()); }
    int at(int i) const { return i >= 0 && i < bytes.size() ? uint8_t(bytes[i]) : 0; }
    int word(int i) const { return at(i) * 256 + at(i + 1); }
    int function() const { return at(1); }
    int n() const { return word(4); } // count, or the value of a single write
    int writeByteCount() const { return at(6); }
    int fileByteCount() const { return at(2); }
    // Record length of a file sub-request that starts at byte s.
    int recordLength(int s) const { return word(s + 5); }
};

using RequestFn = int (*)(const Request &);       // p
using AnswerFn = int (*)(const Request &, int p); // q, 0 for no answer
using CheckFn = bool (*)(const Request &, int p); // further checks

constexpr int kNoLimit = INT_MAX;
constexpr int kUnchecked = 0;    // requestLimit: p may run past the parsed bytes
constexpr int kHeld = INT_MAX;   // requestLimit: the parsed bytes reach p
constexpr int kFrameLimit = 254; // the parsed bytes reach p, and p <= 254
constexpr int kNone = INT_MAX;   // rawFrom: nothing travels raw

struct Rule
{
    int function;
    int atLeast; // parsed bytes needed before any field is read
    RequestFn request;
    AnswerFn answer;
    CheckFn check = nullptr;
    int requestLimit = kUnchecked;
    int answerLimit = kNoLimit;
    int rawRequestFrom = kNone; // request bytes from here on travel as raw characters
    int rawAnswerFrom = kNone;  // answer bytes from here on arrive as raw characters
};

// Request bytes p, by the shape of the request.
struct P
{
    static int two(const Request &) { return 2; }
    static int six(const Request &) { return 6; }
    static int whole(const Request &r) { return r.size(); }
    static int writeBlock(const Request &r) { return r.writeByteCount() + 7; }
    static int fileBlock(const Request &r) { return r.fileByteCount() + 3; }
    static int freeText(const Request &r) { return r.n() + kFreeTextAfter; }
};

// Normal answer bytes q, without check bytes.
struct Q
{
    static int none(const Request &, int) { return 0; }
    static int echo(const Request &, int) { return 6; }
    static int likeRequest(const Request &, int p) { return p; }
    static int bits(const Request &r, int) { return (r.n() + 7) / 8 + 3; }
    static int registers(const Request &r, int) { return 2 * r.n() + 3; }
    static int text(const Request &r, int) { return r.n() + 3; }
    static int status(const Request &, int) { return 2; }
    static int records(const Request &r, int) { return 2 * r.n() + 6; }
    static int realtime(const Request &r, int) { return 2 * r.n() + 8; }
    static int deviceStatus(const Request &, int) { return 5; }
    static int exceptionSized(const Request &, int) { return 3; }
    // Three header bytes, then per sub-request its records and two bytes of length and type.
    static int fileRead(const Request &r, int)
    {
        int q = 3;
        for (int i = 0; i < r.fileByteCount() / 7; ++i)
            q += 2 * r.recordLength(3 + 7 * i) + 2;
        return q;
    }
};

struct Check
{
    static bool countSet(const Request &r, int) { return r.n() != 0; }
    static bool coilValue(const Request &r, int) { return r.n() == 0x0000 || r.n() == 0xFF00; }
    static bool coilBytes(const Request &r, int)
    {
        return r.n() != 0 && r.writeByteCount() == (r.n() + 7) / 8;
    }
    static bool registerBytes(const Request &r, int)
    {
        return r.n() != 0 && r.writeByteCount() == 2 * r.n();
    }
    static bool fileBytes(const Request &r, int) { return r.fileByteCount() >= 7; }
    static bool fileReadOld(const Request &r, int p);
    static bool fileWriteOld(const Request &r, int p) { return fileWriteWalk(r, p, true); }
    static bool fileWriteGB(const Request &r, int p) { return fileWriteWalk(r, p, false); }

private:
    static bool fileWriteWalk(const Request &r, int p, bool oldRules);
};

bool Check::fileReadOld(const Request &r, int)
{
    const int count = r.fileByteCount();
    if (count < 7 || count % 7 != 0)
        return false;
    for (int s = 3; s < count + 3; s += 7) {
        if (r.recordLength(s) == 0)
            return false;
    }
    return true;
}

// Walks the 0x15 sub-requests (7 header bytes plus the record) and succeeds when they end
// exactly at p. The old rules also refuse empty records and frames past 254 bytes.
bool Check::fileWriteWalk(const Request &r, int p, bool oldRules)
{
    if (r.fileByteCount() < 7)
        return false;
    int s = 3;
    for (;;) {
        const int length = r.recordLength(s);
        s += 2 * length + 7;
        if (oldRules && (length == 0 || s > kFrameLimit))
            return false;
        if (s == p)
            return true;
        if (p - s < 7)
            return false;
    }
}

// clang-format off
constexpr Rule kOldRules[] = {
    {0x01, 6, P::six,        Q::bits,         Check::countSet,      kUnchecked,  254},
    {0x02, 6, P::six,        Q::bits,         Check::countSet,      kUnchecked,  254},
    {0x03, 6, P::six,        Q::registers,    Check::countSet,      kUnchecked,  254},
    {0x04, 6, P::six,        Q::registers,    Check::countSet,      kUnchecked,  254},
    {0x05, 6, P::six,        Q::echo,         Check::coilValue},
    {0x85, 6, P::six,        Q::echo,         Check::coilValue},
    {0xC5, 6, P::six,        Q::none,         Check::coilValue},
    {0x06, 6, P::six,        Q::echo},
    {0x0F, 7, P::writeBlock, Q::echo,         Check::coilBytes,     kFrameLimit},
    {0x10, 7, P::writeBlock, Q::echo,         Check::registerBytes, kFrameLimit},
    {0xB0, 7, P::writeBlock, Q::echo,         Check::registerBytes, kFrameLimit},
    {0x14, 3, P::fileBlock,  Q::fileRead,     Check::fileReadOld,   kFrameLimit, 254},
    {0x15, 3, P::fileBlock,  Q::likeRequest,  Check::fileWriteOld,  kFrameLimit},
    {0x28, 6, P::six,        Q::text,         Check::countSet,      kUnchecked,  254, kNone, 3},
    {0x29, 6, P::freeText,   Q::echo,         Check::countSet,      kFrameLimit, kNoLimit,
     kFreeTextAfter},
    {0x83, 6, P::six,        Q::records,      Check::countSet,      kUnchecked,  65534},
    {0x91, 3, P::fileBlock,  Q::status,       nullptr,              kFrameLimit},
    {0xC3, 6, P::six,        Q::realtime,     nullptr,              kUnchecked,  65534},
    {0xC4, 2, P::two,        Q::deviceStatus},
};

// Slave 0: only writes, and nobody answers.
constexpr Rule kBroadcastRules[] = {
    {0x05, 6, P::six,        Q::none},
    {0x06, 6, P::six,        Q::none},
    {0x0F, 7, P::writeBlock, Q::none, Check::coilBytes},
    {0x10, 7, P::writeBlock, Q::none, Check::registerBytes},
    {0x6A, 7, P::writeBlock, Q::none, Check::registerBytes},
    {0x15, 3, P::fileBlock,  Q::none, Check::fileBytes},
};

constexpr Rule kGbRules[] = {
    {0x01, 6, P::six,        Q::bits},
    {0x02, 6, P::six,        Q::bits},
    {0x03, 6, P::six,        Q::registers},
    {0x04, 6, P::six,        Q::registers},
    {0x05, 6, P::six,        Q::echo},
    {0x06, 6, P::six,        Q::echo},
    {0x0F, 7, P::writeBlock, Q::echo},
    {0x10, 7, P::writeBlock, Q::echo},
    {0x6A, 7, P::writeBlock, Q::echo},
    {0x14, 3, P::fileBlock,  Q::fileRead,    Check::fileBytes,   kHeld},
    {0x15, 3, P::fileBlock,  Q::likeRequest, Check::fileWriteGB, kHeld},
};

// Any other code under the GB rules: sent as it stands, an answer of unknown shape expected.
constexpr Rule kGbOtherRule = {-1, 2, P::whole, Q::exceptionSized};
// clang-format on

// Slave, function | 0x80, exception code.
constexpr int kExceptionBytes = 3;

const Rule *findRule(std::span<const Rule> rules, int function)
{
    const auto it = std::find_if(rules.begin(), rules.end(), [function](const Rule &rule) {
        return rule.function == function;
    });
    return it == rules.end() ? nullptr : &*it;
}

// Lengths in bytes without check bytes; the raw parts travel as plain characters in ASCII.
struct ByteLengths
{
    int request = 0;
    int answer = 0;
    int exception = 0;
    int rawRequest = 0;
    int rawAnswer = 0;
};

int rawPart(int total, int from)
{
    return total > from ? total - from : 0;
}

bool applyRule(const Rule &rule, const Request &r, ByteLengths &len)
{
    if (r.size() < rule.atLeast)
        return false;
    const int p = rule.request(r);
    if (rule.requestLimit != kUnchecked && (r.size() < p || p > rule.requestLimit))
        return false;
    if (rule.check && !rule.check(r, p))
        return false;
    const int q = rule.answer(r, p);
    if (q > rule.answerLimit)
        return false;
    len.request = p;
    len.answer = q;
    len.rawRequest = rawPart(p, rule.rawRequestFrom);
    len.rawAnswer = rawPart(q, rule.rawAnswerFrom);
    return true;
}

// ---- The two modes -----------------------------------------------------------------------

QByteArray hexByte(int value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char pair[2] = {digits[(value >> 4) & 0xF], digits[value & 0xF]};
    return QByteArray(pair, 2);
}

void lowerLetters(QByteArray &text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
}

int rtuRequestUnits(const ByteLengths &len)
{
    return len.request + 2;
}
int rtuAnswerUnits(int bytes, int, bool)
{
    return bytes > 0 ? bytes + 2 : 0;
}

// ':' + two characters per byte + LRC + CR LF.
int asciiRequestUnits(const ByteLengths &len)
{
    return 2 * len.request - len.rawRequest + 5;
}
// An answer's CR LF is counted only when the end is checked.
int asciiAnswerUnits(int bytes, int rawBytes, bool endCheck)
{
    return bytes > 0 ? 2 * bytes - rawBytes + 3 + (endCheck ? 2 : 0) : 0;
}

QByteArray rtuFrame(QByteArrayView bytes, qsizetype, bool)
{
    const int crc = Crc16(reinterpret_cast<const uint8_t *>(bytes.data()), int(bytes.size()));
    QByteArray frame = bytes.toByteArray();
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

// The LRC covers the characters of the text as sent, not the byte values they stand for.
QByteArray asciiFrame(QByteArrayView bytes, qsizetype hexBytes, bool lowerCase)
{
    QByteArray text = bytes.first(hexBytes).toByteArray().toHex().toUpper();
    text.append(bytes.sliced(hexBytes));
    if (lowerCase)
        lowerLetters(text);
    const int lrc = Lrc8(reinterpret_cast<const uint8_t *>(text.constData()), int(text.size()));
    QByteArray frame = ':' + text + hexByte(lrc) + "\r\n";
    if (lowerCase)
        lowerLetters(frame);
    return frame;
}

struct ModeOps
{
    int (*requestUnits)(const ByteLengths &len);
    int (*answerUnits)(int bytes, int rawBytes, bool endCheck);
    QByteArray (*frame)(QByteArrayView bytes, qsizetype hexBytes, bool lowerCase);
};

constexpr ModeOps kRtuOps{rtuRequestUnits, rtuAnswerUnits, rtuFrame};
constexpr ModeOps kAsciiOps{asciiRequestUnits, asciiAnswerUnits, asciiFrame};

const ModeOps &opsFor(const FramingSettings &settings)
{
    return settings.ascii() ? kAsciiOps : kRtuOps;
}

void convertLengths(const ByteLengths &len, const FramingSettings &settings, ParsedQuery &out)
{
    const ModeOps &ops = opsFor(settings);
    out.requestLength = ops.requestUnits(len);
    out.responseLength = ops.answerUnits(len.answer, len.rawAnswer, settings.endCheck);
    out.exceptionLength = ops.answerUnits(len.exception, 0, settings.endCheck);
}

} // namespace

bool ParseQueryOld(QByteArrayView text, const FramingSettings &settings, ParsedQuery &out)
{
    out.exceptionLength = 0;
    if (!tokenise(text, true, out.bytes))
        return false;
    const Request request{out.bytes};
    const Rule *rule = findRule(kOldRules, request.function());
    ByteLengths len;
    if (!rule || !applyRule(*rule, request, len))
        return false;
    out.bytes.truncate(len.request);
    convertLengths(len, settings, out);
    return true;
}

bool ParseQueryGB(QByteArrayView text, const FramingSettings &settings, bool &broadcastFlag,
                  ParsedQuery &out)
{
    if (!tokenise(text, false, out.bytes))
        return false;
    const Request request{out.bytes};
    if (request.at(0) == 0)
        broadcastFlag = true;
    ByteLengths len;
    if (broadcastFlag) {
        const Rule *rule = findRule(kBroadcastRules, request.function());
        if (!rule || !applyRule(*rule, request, len))
            return false;
    } else {
        const Rule *rule = findRule(kGbRules, request.function());
        if (!applyRule(rule ? *rule : kGbOtherRule, request, len))
            return false;
        len.exception = kExceptionBytes;
    }
    out.bytes.truncate(len.request);
    convertLengths(len, settings, out);
    return true;
}

void setParseFailure(ParsedQuery &out)
{
    out.requestLength = 1;
    out.responseLength = 0;
    out.exceptionLength = 0;
}

QByteArray nullQuery()
{
    return QByteArray(1, '\0');
}

QByteArray frameRequest(QByteArrayView queryBytes, const FramingSettings &settings)
{
    const bool freeText = settings.oldRules() && queryBytes.size() >= 2 &&
                          uint8_t(queryBytes[1]) == kFreeTextFunction;
    const qsizetype hexBytes =
        freeText ? std::min<qsizetype>(kFreeTextAfter, queryBytes.size()) : queryBytes.size();
    return opsFor(settings).frame(queryBytes, hexBytes, settings.asciiOutput == amLowerCase);
}

} // namespace rtulink
