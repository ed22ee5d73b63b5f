#include "judge.h"

#include <algorithm>

namespace rtulink {

namespace {

// The codes of GetResponseResult (rtulink.h publishes the same values to callers).
enum : int { Ok = 0, NoResponse = 1, BadFrame = 2, Mismatch = 3, Exception = 4 };

// Bytes of a frame or a request, read without ever leaving the buffer: a position past the
// end reads as -1, which equals no byte value and no count, so a rule that reaches past the
// end of a short frame simply fails.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes) : b(bytes) {}
    qsizetype size() const { return b.size(); }
    bool holds(qsizetype count) const { return count >= 0 && b.size() >= count; }
    int at(qsizetype i) const { return i >= 0 && i < b.size() ? uint8_t(b[i]) : -1; }
    // 16-bit value, high byte first; -1 when either byte is missing.
    int word(qsizetype i) const
    {
        const int high = at(i);
        const int low = at(i + 1);
        return high < 0 || low < 0 ? -1 : high * 256 + low;
    }
    QByteArray mid(qsizetype from, qsizetype count) const { return b.mid(from, count); }

private:
    const QByteArray &b;
};

// ----- finding the frame --------------------------------------------------------------------

// Leading bytes (noise, the echo of the request) are skipped one by one while more than `keep`
// bytes remain; returns where the frame starts, or -1.
template <typename StartsHere>
qsizetype skipToFrame(const QByteArray &w, qsizetype keep, StartsHere startsHere)
{
    keep = std::max<qsizetype>(keep, 0);
    for (qsizetype i = 0;; ++i) {
        if (i < w.size() && startsHere(i))
            return i;
        if (w.size() - i <= keep)
            return -1;
    }
}

// Hexadecimal text to bytes. The answer of 0x28 carries its characters raw after the first
// three bytes. Half a pair at the end is no byte: the frame is bad.
bool decodeHexText(const QByteArray &text, bool rawAfterHeader, QByteArray &out)
{
    const qsizetype hexChars = rawAfterHeader ? std::min<qsizetype>(6, text.size()) : text.size();
    if (hexChars % 2 != 0)
        return false;
    for (qsizetype i = 0; i < hexChars; i += 2) {
        const int byte = parseHexPair(text[i], text[i + 1]);
        if (byte < 0)
            return false;
        out.append(char(byte));
    }
    out.append(text.mid(hexChars));
    return true;
}

// ':' hex-text LRC [CR LF], both rule sets. The LRC covers the characters as received.
bool extractAscii(const JudgeInput &in, QByteArray &frame)
{
    const QByteArray &w = in.received;
    const qsizetype len = in.responseLength;
    const bool endCheck = in.settings.endCheck;
    const qsizetype start = skipToFrame(w, len, [&](qsizetype i) {
        if (w[i] != ':')
            return false;
        return !endCheck || (len >= 2 && i + len <= w.size() && w[i + len - 2] == '\r' &&
                             w[i + len - 1] == '\n');
    });
    if (start < 0)
        return false;
    // Without the ':', the CR LF and whatever follows the answer length.
    const QByteArray text = w.mid(start + 1, std::max<qsizetype>(endCheck ? len - 3 : len - 1, 0));
    if (text.size() < 2)
        return false;
    const qsizetype body = text.size() - 2;
    const int sent = parseHexPair(text[body], text[body + 1]);
    if (sent < 0 || sent != Lrc8(reinterpret_cast<const uint8_t *>(text.constData()), int(body)))
        return false;
    const Bytes q(in.queryBytes);
    QByteArray decoded;
    if (!decodeHexText(text.left(body), q.at(1) == 0x28, decoded))
        return false;
    const Bytes r(decoded);
    if (q.at(0) < 0 || q.at(1) < 0 || r.at(0) != q.at(0) || r.at(1) != q.at(1))
        return false;
    frame = decoded;
    return true;
}

// Cuts the RTU frame at `start` to `len` bytes and checks its CRC (high byte of Crc16 first).
// A cut that leaves no room for the slave address, function code and CRC finds no frame.
bool checkRtu(const QByteArray &w, qsizetype start, qsizetype len, QByteArray &frame)
{
    const QByteArray cut = w.mid(start, std::max<qsizetype>(len, 0));
    if (cut.size() < 4)
        return false;
    const qsizetype body = cut.size() - 2;
    const int crc = Crc16(reinterpret_cast<const uint8_t *>(cut.constData()), int(body));
    if (uint8_t(cut[body]) != (crc >> 8) || uint8_t(cut[body + 1]) != (crc & 0xFF))
        return false;
    frame = cut.left(body);
    return true;
}

bool extractRtuOld(const JudgeInput &in, QByteArray &frame)
{
    const Bytes w(in.received);
    const Bytes q(in.queryBytes);
    if (q.at(0) < 0 || q.at(1) < 0)
        return false;
    const qsizetype start = skipToFrame(in.received, in.responseLength, [&](qsizetype i) {
        return w.at(i) == q.at(0) && w.at(i + 1) == q.at(1);
    });
    return start >= 0 && checkRtu(in.received, start, in.responseLength, frame);
}

// Also finds an exception answer: the function code + 0x80 (as an integer, so never for codes
// from 0x80 on), cut to the exception length.
bool extractRtuGb(const JudgeInput &in, QByteArray &frame)
{
    const Bytes w(in.received);
    const Bytes q(in.queryBytes);
    if (q.at(0) < 0 || q.at(1) < 0)
        return false;
    const int exceptionFunction = q.at(1) + 0x80;
    // Bytes are dropped while the rest is longer than either answer could be.
    const qsizetype keep = std::min(in.responseLength, in.exceptionLength);
    const qsizetype start = skipToFrame(in.received, keep, [&](qsizetype i) {
        return w.at(i) == q.at(0) && (w.at(i + 1) == q.at(1) || w.at(i + 1) == exceptionFunction);
    });
    if (start < 0)
        return false;
    const int len = w.at(start + 1) == q.at(1) ? in.responseLength : in.exceptionLength;
    return checkRtu(in.received, start, len, frame);
}

// ----- validation rules -----------------------------------------------------------------------

enum class RuleSet { Both, Gb, Old };

bool appliesTo(RuleSet rules, const FramingSettings &settings)
{
    return rules == RuleSet::Both || (rules == RuleSet::Old) == settings.oldRules();
}

// n: the count or value of the request.
int countOf(const Bytes &q)
{
    return q.word(4);
}

bool echoes(const Bytes &r, const Bytes &q, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i <= to; ++i) {
        if (q.at(i) < 0 || r.at(i) != q.at(i))
            return false;
    }
    return true;
}

// Each rule also makes sure the frame holds every byte that the dispatch reads from it.
bool bitCount(const Bytes &r, const Bytes &q)
{
    const int n = countOf(q);
    return n >= 0 && r.at(2) == (n + 7) / 8 && r.holds(3 + r.at(2));
}

bool wordCount(const Bytes &r, const Bytes &q)
{
    const int n = countOf(q);
    return n >= 0 && r.at(2) == 2 * n && r.holds(3 + r.at(2));
}

bool writeEcho(const Bytes &r, const Bytes &q)
{
    return echoes(r, q, 2, 5);
}

// One sub-response per sub-request: length byte 2L + 1, then the reference type; the byte
// count covers them all.
bool fileRead(const Bytes &r, const Bytes &q)
{
    const int subs = q.at(2) / 7;
    if (q.at(2) < 0 || !q.holds(3 + 7 * qsizetype(subs)))
        return false;
    qsizetype a = 0;
    for (int i = 0; i < subs; ++i) {
        const int records = q.word(8 + 7 * i);
        if (r.at(a + 3) != 2 * records + 1 || r.at(a + 4) != q.at(3 + 7 * i))
            return false;
        a += 2 * records + 2;
    }
    return r.at(2) == a && r.holds(3 + a);
}

bool fileWriteEcho(const Bytes &r, const Bytes &q)
{
    const int count = q.at(2);
    return count >= 0 && r.at(2) == count && echoes(r, q, 3, count + 2);
}

bool textCount(const Bytes &r, const Bytes &q)
{
    const int n = countOf(q);
    return n >= 0 && r.at(2) == n && r.holds(3 + qsizetype(n));
}

bool f83Count(const Bytes &r, const Bytes &q)
{
    const int n = countOf(q);
    return n >= 0 && echoes(r, q, 2, 3) && r.word(4) == 2 * n && r.holds(6 + 2 * qsizetype(n));
}

bool fc3Length(const Bytes &r, const Bytes &q)
{
    const int n = countOf(q);
    return n >= 0 && r.word(2) == 2 * n + 4 && r.holds(8 + 2 * qsizetype(n));
}

// No comparison for 0xC4: only that the frame holds the slave and the status it reports.
bool fc4Status(const Bytes &r, const Bytes &)
{
    return r.holds(5);
}

struct CheckRow
{
    int function;
    RuleSet rules;
    bool (*passes)(const Bytes &r, const Bytes &q);
};

constexpr CheckRow checkRows[] = {
    {0x01, RuleSet::Both, bitCount},  {0x02, RuleSet::Both, bitCount},
    {0x03, RuleSet::Both, wordCount}, {0x04, RuleSet::Both, wordCount},
    {0x05, RuleSet::Both, writeEcho}, {0x06, RuleSet::Both, writeEcho},
    {0x0F, RuleSet::Both, writeEcho}, {0x10, RuleSet::Both, writeEcho},
    {0x6A, RuleSet::Gb, writeEcho},   {0x29, RuleSet::Old, writeEcho},
    {0x85, RuleSet::Old, writeEcho},  {0xB0, RuleSet::Old, writeEcho},
    {0x14, RuleSet::Both, fileRead},  {0x15, RuleSet::Both, fileWriteEcho},
    {0x28, RuleSet::Old, textCount},  {0x83, RuleSet::Old, f83Count},
    {0xC3, RuleSet::Old, fc3Length},  {0xC4, RuleSet::Old, fc4Status},
};

// ----- dispatch -------------------------------------------------------------------------------

QList<uint16_t> readWords(const Bytes &b, qsizetype from, int count)
{
    QList<uint16_t> words;
    for (int i = 0; i < count && b.word(from + 2 * i) >= 0; ++i)
        words.append(uint16_t(b.word(from + 2 * i)));
    return words;
}

void decodeBits(const Bytes &r, const Bytes &q, Verdict &v)
{
    const int n = std::max(countOf(q), 0);
    for (int k = 0; k < n && r.at(3 + k / 8) >= 0; ++k)
        v.bools.append(uint8_t((r.at(3 + k / 8) >> (k % 8)) & 1));
}

void decodeWords(const Bytes &r, const Bytes &q, Verdict &v)
{
    v.words = readWords(r, 3, countOf(q));
}

// The write answers report what the validation found echoed: the request's value or count.
void decodeWrite(const Bytes &, const Bytes &q, Verdict &v)
{
    v.value = uint16_t(std::max(countOf(q), 0));
}

void decodeFileRead(const Bytes &r, const Bytes &q, Verdict &v)
{
    const int subs = std::max(q.at(2), 0) / 7;
    qsizetype a = 0;
    for (int i = 0; i < subs && q.holds(10 + 7 * i); ++i) {
        FileSubResp sub;
        sub.referenceType = uint8_t(q.at(3 + 7 * i));
        sub.fileNumber = uint16_t(q.word(4 + 7 * i));
        sub.recordNumber = uint16_t(q.word(6 + 7 * i));
        const int records = q.word(8 + 7 * i);
        sub.data = readWords(r, a + 5, records);
        a += 2 * records + 2;
        v.subResps.append(sub);
    }
}

// The answer is the echo: the records come from the request.
void decodeFileWrite(const Bytes &, const Bytes &q, Verdict &v)
{
    const qsizetype end = std::min<qsizetype>(3 + std::max(q.at(2), 0), q.size());
    for (qsizetype s = 3; s + 7 <= end;) {
        FileSubResp sub;
        sub.referenceType = uint8_t(q.at(s));
        sub.fileNumber = uint16_t(q.word(s + 1));
        sub.recordNumber = uint16_t(q.word(s + 3));
        const int records = q.word(s + 5);
        s += 7;
        sub.data = readWords(q, s, int(std::min<qsizetype>(records, (end - s) / 2)));
        s += 2 * qsizetype(records);
        v.subResps.append(sub);
    }
}

void decodeText(const Bytes &r, const Bytes &q, Verdict &v)
{
    v.text = r.mid(3, std::max(countOf(q), 0));
}

void decodeF83(const Bytes &r, const Bytes &q, Verdict &v)
{
    v.words = readWords(r, 6, countOf(q));
}

void decodeFC3(const Bytes &r, const Bytes &q, Verdict &v)
{
    v.devStatus = uint16_t(std::max(r.word(4), 0));
    v.rtdLength = uint16_t(std::max(r.word(6), 0));
    v.words = readWords(r, 8, countOf(q));
}

void decodeFC4(const Bytes &r, const Bytes &, Verdict &v)
{
    v.slave = uint8_t(std::max(r.at(2), 0));
    v.devStatus = uint16_t(std::max(r.word(3), 0));
}

struct DispatchRow
{
    int function;
    RuleSet rules;
    AnswerEvent event;
    bool hasStartAddr;
    void (*decode)(const Bytes &r, const Bytes &q, Verdict &v); // null: the event has no data
};

constexpr DispatchRow dispatchRows[] = {
    {0x01, RuleSet::Both, AnswerEvent::F01, true, decodeBits},
    {0x02, RuleSet::Both, AnswerEvent::F02, true, decodeBits},
    {0x03, RuleSet::Both, AnswerEvent::F03, true, decodeWords},
    {0x04, RuleSet::Both, AnswerEvent::F04, true, decodeWords},
    {0x05, RuleSet::Both, AnswerEvent::F05, true, decodeWrite},
    {0x06, RuleSet::Both, AnswerEvent::F06, true, decodeWrite},
    {0x0F, RuleSet::Both, AnswerEvent::F0F, true, decodeWrite},
    {0x10, RuleSet::Both, AnswerEvent::F10, true, decodeWrite},
    {0x6A, RuleSet::Gb, AnswerEvent::F6A, true, decodeWrite},
    {0x14, RuleSet::Both, AnswerEvent::F14, false, decodeFileRead},
    {0x15, RuleSet::Both, AnswerEvent::F15, false, decodeFileWrite},
    {0x28, RuleSet::Old, AnswerEvent::F28, true, decodeText},
    {0x29, RuleSet::Old, AnswerEvent::F29, true, decodeWrite},
    {0x83, RuleSet::Old, AnswerEvent::F83, true, decodeF83},
    {0x85, RuleSet::Old, AnswerEvent::F85, true, decodeWrite},
    {0x91, RuleSet::Old, AnswerEvent::F91, false, nullptr},
    {0xB0, RuleSet::Old, AnswerEvent::FB0, true, decodeWrite},
    {0xC3, RuleSet::Old, AnswerEvent::FC3, false, decodeFC3},
    {0xC4, RuleSet::Old, AnswerEvent::FC4, false, decodeFC4},
};

void dispatch(const QByteArray &frame, const QByteArray &queryBytes,
              const FramingSettings &settings, Verdict &v)
{
    const Bytes r(frame);
    const Bytes q(queryBytes);
    for (const DispatchRow &row : dispatchRows) {
        if (row.function != q.at(1) || !appliesTo(row.rules, settings))
            continue;
        v.event = row.event;
        v.slave = uint8_t(std::max(q.at(0), 0));
        if (row.hasStartAddr)
            v.startAddr = uint16_t(std::max(q.word(2), 0));
        if (row.decode)
            row.decode(r, q, v);
        return;
    }
    // A function code without a row: only AfterResponse follows.
}

Verdict failed(Verdict v, int result)
{
    v.result = result;
    v.event = AnswerEvent::ResponseError;
    return v;
}

} // namespace

bool ExtractFrame(const JudgeInput &in, QByteArray &responseFrame)
{
    if (in.settings.ascii())
        return extractAscii(in, responseFrame);
    if (in.settings.oldRules())
        return extractRtuOld(in, responseFrame);
    return extractRtuGb(in, responseFrame);
}

// Reading past the end of a short frame fails here (a mismatch), not in the extraction: under
// the GB rules a frame found with a right CRC may be shorter than the answer length, and only
// the rule of the function code knows how many bytes it needs.
bool ValidateResponse(const QByteArray &responseFrame, const QByteArray &queryBytes,
                      const FramingSettings &settings, int &exceptionCode)
{
    exceptionCode = -1;
    const Bytes r(responseFrame);
    const Bytes q(queryBytes);
    if (q.at(1) < 0)
        return false;
    if (!settings.oldRules() && r.at(1) == q.at(1) + 0x80) {
        // Without its code byte the answer is no exception answer either: a mismatch.
        exceptionCode = r.at(2);
        return false;
    }
    for (const CheckRow &row : checkRows) {
        if (row.function == q.at(1) && appliesTo(row.rules, settings))
            return row.passes(r, q);
    }
    return true;
}

Verdict judgeResponse(const JudgeInput &in)
{
    Verdict v;
    if (!in.protocolEnabled)
        return v;
    const bool gb = !in.settings.oldRules();
    const qsizetype got = in.received.size();
    if (gb) {
        v.noResponse = got == 0;
        if (in.broadcast)
            return v;
    }
    if (in.responseLength <= 0)
        return v;
    if (!gb && got < in.responseLength)
        return failed(v, NoResponse);
    if (gb && v.noResponse)
        return failed(v, NoResponse);
    if (gb && (in.frameError || (got < in.responseLength && got < in.exceptionLength)))
        return failed(v, BadFrame);
    QByteArray frame;
    if (!ExtractFrame(in, frame))
        return failed(v, BadFrame);
    if (!ValidateResponse(frame, in.queryBytes, in.settings, v.exceptionCode)) {
        if (v.exceptionCode == -1)
            return failed(v, Mismatch);
        v.result = Exception;
        v.event = AnswerEvent::Exception;
        v.slave = uint8_t(Bytes(in.queryBytes).at(0));
        return v;
    }
    dispatch(frame, in.queryBytes, in.settings, v);
    return v;
}

} // namespace rtulink
