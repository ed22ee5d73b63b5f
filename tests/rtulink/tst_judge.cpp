// Judging answers against requests: results, events and decoded data, built by hand from
// request bytes, lengths and received bytes (no parser, no port).
#include "judge.h"

#include <QRandomGenerator>
#include <QTest>

using namespace rtulink;

// Lets JudgeInput and AnswerEvent be carried in QTest data columns and read back with QFETCH;
// addColumn needs a registered metatype for each column type.
Q_DECLARE_METATYPE(rtulink::JudgeInput)
Q_DECLARE_METATYPE(rtulink::AnswerEvent)

namespace {

// The result codes as plain ints, compared against Verdict::result. The random test at the end
// relies on them spanning 0 to 4 in this order, since it checks that every result lies between
// rrOk and rrException.
constexpr int rrOk = 0, rrNoResponse = 1, rrBadFrame = 2, rrMismatch = 3, rrException = 4;

// Turns a readable hex string such as "01 03" into the raw bytes 0x01 0x03 that requests and
// answers are built from.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex); // blanks between the pairs are skipped
}

// CRC-16/MODBUS computed bit by bit, independent of the library's tables.
quint16 crcModbus(const QByteArray &data)
{
    // The register starts at 0xFFFF, so empty data yields 0xFFFF. Each byte is XORed into the low
    // end and then shifted out one bit at a time; a 1 shifted out folds in the reflected
    // polynomial 0xA001.
    quint16 crc = 0xFFFF;
    for (char c : data) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    // The value comes back unswapped. rtu() decides the byte order on the wire, so both byte
    // orders of the check can be tested.
    return crc;
}

// The bytes as an RTU frame: the CRC follows, low byte first on the wire.
QByteArray rtu(const QByteArray &data)
{
    const quint16 crc = crcModbus(data);
    // For 01 03 00 00 00 01 this appends 84 0A. Putting the two CRC bytes the other way round is
    // what the "crc bytes in the wrong order" row relies on to get rrBadFrame.
    return data + char(crc & 0xFF) + char(crc >> 8);
}

// Overload for hex literals, so that rows can write rtu("01 83 02") directly.
QByteArray rtu(const char *hex)
{
    return rtu(bytes(hex));
}

// The LRC of ASCII frames is taken over the characters of the text, not the byte values.
QByteArray lrcOfText(const QByteArray &text)
{
    // The sum wraps modulo 256 and is negated in two's complement. For "0103020005" the characters
    // add to 491, which wraps to 235, and the negation gives 21, so the LRC is "15".
    uint8_t sum = 0;
    for (char c : text)
        sum = uint8_t(sum + uint8_t(c));
    // number() gives a single digit for values below 16, so rightJustified pads it, e.g. 0x0A
    // becomes "0A". toUpper matches the upper-case frames written by hand in the rows.
    return QByteArray::number(uint8_t(-sum), 16).rightJustified(2, '0').toUpper();
}

QByteArray ascii(const QByteArray &text, bool crlf = true)
{
    // ascii("0103020005") is ":010302000515\r\n", 15 characters; without CR LF it is 13. These are
    // the answer lengths used with read1.
    return ':' + text + lrcOfText(text) + (crlf ? "\r\n" : "");
}

// Sets only version, mode, request, the two expected lengths and the received bytes. Every other
// JudgeInput field keeps the type's own default, and the helpers below change those fields one at
// a time.
JudgeInput input(int version, int mode, const QByteArray &query, int responseLength,
                 int exceptionLength, const QByteArray &received)
{
    JudgeInput in;
    in.settings.protocolVersion = version;
    in.settings.mode = mode;
    in.queryBytes = query;
    in.responseLength = responseLength;
    in.exceptionLength = exceptionLength;
    in.received = received;
    return in;
}

// GB rules over RTU, with the request written as hex.
JudgeInput rtuGb(const char *query, int responseLength, int exceptionLength,
                 const QByteArray &received)
{
    return input(pvGB19582_2008, tmRtu, bytes(query), responseLength, exceptionLength, received);
}

// Old rules over RTU. The exception length is always 0, so only the answer length can size a
// frame.
JudgeInput rtuOld(const QByteArray &query, int responseLength, const QByteArray &received)
{
    return input(pvOldFormat, tmRtu, query, responseLength, 0, received);
}

JudgeInput rtuOld(const char *query, int responseLength, const QByteArray &received)
{
    return rtuOld(bytes(query), responseLength, received);
}

// ASCII input. endCheck decides whether the trailing CR LF is part of what the judge demands,
// which is why the rows pair 15/11 with true and 13/9 with false.
JudgeInput asciiIn(int version, bool endCheck, const QByteArray &query, int responseLength,
                   int exceptionLength, const QByteArray &received)
{
    JudgeInput in = input(version, tmAscii, query, responseLength, exceptionLength, received);
    in.settings.endCheck = endCheck;
    return in;
}

// Takes the input by value and returns a changed copy, so the row's base input stays as it was.
JudgeInput withFrameError(JudgeInput in)
{
    in.frameError = true;
    return in;
}

// A broadcast request: under GB rules the judge then expects nothing back, whatever the lengths
// say.
JudgeInput asBroadcast(JudgeInput in)
{
    in.broadcast = true;
    return in;
}

// Read two holding registers from slave 1 at 0: answer 9 bytes, exception answer 5.
const char *const read2 = "01 03 00 00 00 02";
// Read one register in ASCII: answer 15 characters with CR LF, 13 without.
const char *const read1 = "01 03 00 00 00 01";

} // namespace

// Each _data slot builds JudgeInput rows by hand, and its partner calls judgeResponse or
// ExtractFrame directly and checks the Verdict fields.
class TestJudge : public QObject
{
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void noResponseFlag_data();
    void noResponseFlag();
    void protocolDisabledJudgesNothing();
    void frameWithoutCheckBytes_data();
    void frameWithoutCheckBytes();
    void registerWords_data();
    void registerWords();
    void bits_data();
    void bits();
    void writeAnswers_data();
    void writeAnswers();
    void fileRecordRead();
    void fileRecordWriteEcho();
    void oldRuleText_data();
    void oldRuleText();
    void oldRuleStatusAnswers();
    void anyBytesAgainstAnyRequest();
};

// Each row lists the expected result, the exception code (-1 when there is none) and the event
// raised.
void TestJudge::results_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("exceptionCode");
    QTest::addColumn<AnswerEvent>("event");

    // The 9-byte answer to read2: slave, function, byte count 4, the words 10 and 11, then the
    // CRC. It matches the answer length 9 passed with read2.
    const QByteArray good2 = rtu("01 03 04 00 0A 00 0B");
    const auto ok = AnswerEvent::F03;
    const auto error = AnswerEvent::ResponseError;
    const auto none = AnswerEvent::None;
    const auto exception = AnswerEvent::Exception;

    // GB rules, RTU.
    QTest::newRow("gb good answer") << rtuGb(read2, 9, 5, good2) << rrOk << -1 << ok;
    // The frame is found after two noise bytes and before three trailing bytes, so extra bytes
    // around a valid frame do not spoil it.
    QTest::newRow("gb noise before, tail after")
        << rtuGb(read2, 9, 5, bytes("FF 7E") + good2 + bytes("01 03 AA")) << rrOk << -1 << ok;
    // Noise beginning with the slave address 01 must not fix where the frame starts; the judge
    // must still find the valid frame two bytes later.
    QTest::newRow("gb noise that starts like the slave")
        << rtuGb(read2, 9, 5, bytes("01 01") + good2) << rrOk << -1 << ok;
    QTest::newRow("gb wrong crc") << rtuGb(read2, 9, 5, bytes("01 03 04 00 0A 00 0B 12 34"))
                                  << rrBadFrame << -1 << error;
    QTest::newRow("gb crc bytes in the wrong order")
        << rtuGb(read2, 9, 5, good2.left(7) + good2.at(8) + good2.at(7)) << rrBadFrame << -1
        << error;
    // The CRC is valid here, so the frame is well formed. Two registers need 4 data bytes, so a
    // count of 2 is a mismatch rather than a bad frame.
    QTest::newRow("gb byte count 2 for 2 registers")
        << rtuGb(read2, 9, 5, rtu("01 03 02 00 0A")) << rrMismatch << -1 << error;
    QTest::newRow("gb byte count 6 for 2 registers")
        << rtuGb(read2, 9, 5, rtu("01 03 06 00 0A 00 0B")) << rrMismatch << -1 << error;
    // Function 0x83 is 0x03 with the high bit set, and 2 is the exception code. The 5 bytes match
    // the exception length.
    QTest::newRow("gb exception") << rtuGb(read2, 9, 5, rtu("01 83 02")) << rrException << 2
                                  << exception;
    QTest::newRow("gb exception between noise and tail")
        << rtuGb(read2, 9, 5, bytes("00 FF") + rtu("01 83 04") + bytes("01 01 01 01"))
        << rrException << 4 << exception;
    // Leading bytes are dropped while more than the shorter of the two answers remains.
    QTest::newRow("gb exception after noise, shorter than the answer")
        << rtuGb(read2, 9, 5, bytes("00 FF") + rtu("01 83 04")) << rrException << 4 << exception;
    // The exception is the right shape, but its last two bytes are not its CRC.
    QTest::newRow("gb exception with wrong crc")
        << rtuGb(read2, 9, 5, bytes("01 83 02 00 00")) << rrBadFrame << -1 << error;
    QTest::newRow("gb nothing received") << rtuGb(read2, 9, 5, {}) << rrNoResponse << -1 << error;
    // Under GB rules a receive error reported by the port outweighs a frame that is otherwise
    // good; row "old receive errors are ignored" shows the opposite under old rules.
    QTest::newRow("gb receive error with a good answer")
        << withFrameError(rtuGb(read2, 9, 5, good2)) << rrBadFrame << -1 << error;
    // Four bytes are fewer than both the answer (9) and the exception (5), so no frame can fit.
    QTest::newRow("gb shorter than both lengths")
        << rtuGb(read2, 9, 5, bytes("01 03 04 00")) << rrBadFrame << -1 << error;
    QTest::newRow("gb other slave")
        << rtuGb(read2, 9, 5, rtu("02 03 04 00 0A 00 0B")) << rrBadFrame << -1 << error;
    QTest::newRow("gb other function")
        << rtuGb(read2, 9, 5, rtu("01 04 04 00 0A 00 0B")) << rrBadFrame << -1 << error;
    // One noise byte plus 8 of the 9 answer bytes add up to 9, the answer length, yet no valid
    // frame lies within them.
    QTest::newRow("gb last byte missing after noise")
        << rtuGb(read2, 9, 5, bytes("AA") + good2.left(8)) << rrBadFrame << -1 << error;
    // Lengths of 0 and three garbage bytes still give rrOk with no event, because nothing is
    // judged for a broadcast.
    QTest::newRow("gb broadcast judges nothing")
        << asBroadcast(rtuGb("00 10 00 00 00 01 02 00 07", 0, 0, bytes("12 34 56"))) << rrOk << -1
        << none;
    QTest::newRow("gb broadcast ignores the lengths")
        << asBroadcast(rtuGb(read2, 9, 5, {})) << rrOk << -1 << none;
    // Both lengths 0 mean no answer is expected, so even a good answer raises no event.
    QTest::newRow("gb no answer expected")
        << rtuGb("01 03 00 00 00 02", 0, 0, good2) << rrOk << -1 << none;
    // A function code with no rule of its own passes as rrOk with no event. Its exception form,
    // 0x41 | 0x80 = 0xC1, is still recognised in the next row.
    QTest::newRow("gb code without a rule")
        << rtuGb("01 41 00 00", 5, 5, rtu("01 41 07")) << rrOk << -1 << none;
    QTest::newRow("gb code without a rule, exception")
        << rtuGb("01 41 00 00", 5, 5, rtu("01 C1 03")) << rrException << 3 << exception;
    // A request code that already has the high bit set has no exception form. The answer 0x11,
    // which is 0x91 without that bit, is therefore a bad frame.
    QTest::newRow("gb code from 0x80 has no exception answer")
        << rtuGb("01 91 00 00", 5, 5, rtu("01 11 02")) << rrBadFrame << -1 << error;
    QTest::newRow("gb normal answer to a code from 0x80")
        << rtuGb("01 C4 00 00", 5, 5, rtu("01 C4 07")) << rrOk << -1 << none;
    // Under GB rules, 0x28 is accepted like a code without a rule: rrOk, no event.
    QTest::newRow("gb old-rule code answered")
        << rtuGb("01 28 00 10 00 05", 5, 5, rtu("01 28 05")) << rrOk << -1 << none;
    // Ten coils need 2 data bytes, so a count of 1 is a mismatch.
    QTest::newRow("gb f01 wrong byte count")
        << rtuGb("01 01 00 00 00 0A", 7, 5, rtu("01 01 01 05")) << rrMismatch << -1 << error;
    // Sixteen coils need a count of 2, and the count says 2, but only one data byte follows before
    // the CRC.
    QTest::newRow("gb f01 count right, data cut short")
        << rtuGb("01 01 00 00 00 10", 7, 5, rtu("01 01 02 05")) << rrMismatch << -1 << error;
    QTest::newRow("gb f02") << rtuGb("01 02 00 00 00 08", 6, 5, rtu("01 02 01 AA")) << rrOk << -1
                            << AnswerEvent::F02;
    QTest::newRow("gb f04") << rtuGb("01 04 00 10 00 01", 7, 5, rtu("01 04 02 00 07")) << rrOk << -1
                            << AnswerEvent::F04;
    // A 0x10 answer echoes the start address and register count of the request, 8 bytes with the
    // CRC; the next two rows change one echoed field each.
    QTest::newRow("gb f10 echo") << rtuGb("01 10 00 00 00 02 04 00 01 00 02", 8, 5,
                                          rtu("01 10 00 00 00 02"))
                                 << rrOk << -1 << AnswerEvent::F10;
    QTest::newRow("gb f10 wrong count echoed")
        << rtuGb("01 10 00 00 00 02 04 00 01 00 02", 8, 5, rtu("01 10 00 00 00 03")) << rrMismatch
        << -1 << error;
    QTest::newRow("gb f10 wrong address echoed")
        << rtuGb("01 10 00 00 00 02 04 00 01 00 02", 8, 5, rtu("01 10 00 01 00 02")) << rrMismatch
        << -1 << error;
    QTest::newRow("gb f10 exception")
        << rtuGb("01 10 00 00 00 02 04 00 01 00 02", 8, 5, rtu("01 90 04")) << rrException << 4
        << exception;
    // 0x6A is judged like 0x10: an echo of address and count.
    QTest::newRow("gb f6a echo") << rtuGb("01 6A 00 00 00 01 02 00 07", 8, 5,
                                          rtu("01 6A 00 00 00 01"))
                                 << rrOk << -1 << AnswerEvent::F6A;

    // Old rules, RTU: no exception answers, fewer bytes than the answer length is no answer.
    QTest::newRow("old good answer") << rtuOld(read2, 9, good2) << rrOk << -1 << ok;
    QTest::newRow("old noise and tail")
        << rtuOld(read2, 9, bytes("55") + good2 + bytes("99")) << rrOk << -1 << ok;
    // Under old rules, 5 bytes are fewer than the answer length 9, so they count as no answer at
    // all.
    QTest::newRow("old exception bytes")
        << rtuOld(read2, 9, rtu("01 83 02")) << rrNoResponse << -1 << error;
    // Padded to 9 bytes, the same bytes are now long enough to be judged, but no valid frame lies
    // in them.
    QTest::newRow("old exception padded to the answer length")
        << rtuOld(read2, 9, rtu("01 83 02") + bytes("00 00 00 00")) << rrBadFrame << -1 << error;
    QTest::newRow("old nothing received") << rtuOld(read2, 9, {}) << rrNoResponse << -1 << error;
    QTest::newRow("old wrong crc")
        << rtuOld(read2, 9, bytes("01 03 04 00 0A 00 0B 00 00")) << rrBadFrame << -1 << error;
    // Three registers need a count of 6. The 11-byte frame, 3 + 6 + 2, carries a count of 4.
    QTest::newRow("old byte count mismatch")
        << rtuOld("01 03 00 00 00 03", 11, rtu("01 03 04 00 0A 00 0B 00 00")) << rrMismatch << -1
        << error;
    QTest::newRow("old receive errors are ignored")
        << withFrameError(rtuOld(read2, 9, good2)) << rrOk << -1 << ok;
    // Length 0 under old rules: a stray byte is not judged.
    QTest::newRow("old no answer expected")
        << rtuOld("01 C5 00 00 FF 00", 0, bytes("01")) << rrOk << -1 << none;
    QTest::newRow("old rules ignore the broadcast flag")
        << asBroadcast(rtuOld(read2, 9, good2)) << rrOk << -1 << ok;

    // ASCII: the LRC covers the characters; exception answers are never found.
    const QByteArray read1Bytes = bytes(read1);
    // Answer length 15 and exception length 11, which is ':' + "018302" + LRC + CR LF.
    QTest::newRow("ascii good answer")
        << asciiIn(1, true, read1Bytes, 15, 11, ":010302000515\r\n") << rrOk << -1 << ok;
    // F5 is the LRC of the byte values 01 03 02 00 05; the LRC of the characters is 15, so this
    // frame fails.
    QTest::newRow("ascii lrc over byte values")
        << asciiIn(1, true, read1Bytes, 15, 11, ":0103020005F5\r\n") << rrBadFrame << -1 << error;
    // toLower also lowers the LRC digits, so lower-case hex must be accepted both in the data and
    // in the check.
    QTest::newRow("ascii lower case")
        << asciiIn(1, true, read1Bytes, 15, 11, ascii("01030200ff").toLower()) << rrOk << -1 << ok;
    // A stray "x:" before the frame and a second ':' after it must not confuse where the frame
    // starts.
    QTest::newRow("ascii noise and tail")
        << asciiIn(1, true, read1Bytes, 15, 11, "x:" + ascii("0103020005") + ":00") << rrOk << -1
        << ok;
    // With end check on, the 13-character frame followed by two dots fills the 15 characters but
    // has no CR LF.
    QTest::newRow("ascii without cr lf while checked")
        << asciiIn(1, true, read1Bytes, 15, 11, ascii("0103020005", false) + "..") << rrBadFrame
        << -1 << error;
    QTest::newRow("ascii exception")
        << asciiIn(1, true, read1Bytes, 15, 11, ascii("018302")) << rrBadFrame << -1 << error;
    QTest::newRow("ascii exception, no end check")
        << asciiIn(1, false, read1Bytes, 13, 9, ascii("018302", false)) << rrBadFrame << -1
        << error;
    // End check off: lengths 13 and 9 are the frames without CR LF.
    QTest::newRow("ascii no end check")
        << asciiIn(1, false, read1Bytes, 13, 9, ascii("0103020005", false)) << rrOk << -1 << ok;
    // With end check off, a CR LF after the frame is simply left over.
    QTest::newRow("ascii no end check, cr lf cut off")
        << asciiIn(1, false, read1Bytes, 13, 9, ascii("0103020005")) << rrOk << -1 << ok;
    QTest::newRow("ascii lrc not hexadecimal")
        << asciiIn(1, true, read1Bytes, 15, 11, ":0103020005XY\r\n") << rrBadFrame << -1 << error;
    QTest::newRow("ascii data not hexadecimal")
        << asciiIn(1, true, read1Bytes, 15, 11, ascii("01030200G5")) << rrBadFrame << -1 << error;
    QTest::newRow("ascii other slave")
        << asciiIn(1, true, read1Bytes, 15, 11, ascii("0203020005")) << rrBadFrame << -1 << error;
    QTest::newRow("ascii byte count wrong")
        << asciiIn(1, true, read1Bytes, 15, 11, ascii("0103040005")) << rrMismatch << -1 << error;
    // Version 0 with exception length 0: the answer is judged with no exception window.
    QTest::newRow("ascii old rules")
        << asciiIn(0, true, read1Bytes, 15, 0, ascii("0103020005")) << rrOk << -1 << ok;
    // The 11-character exception frame is shorter than the 15 expected, which old rules count as
    // no answer.
    QTest::newRow("ascii old rules, short")
        << asciiIn(0, true, read1Bytes, 15, 0, ascii("018302")) << rrNoResponse << -1 << error;
}

// Runs each row of results_data through judgeResponse and compares result, exception code and
// event.
void TestJudge::results()
{
    QFETCH(JudgeInput, in);
    QFETCH(int, result);
    QFETCH(int, exceptionCode);
    QFETCH(AnswerEvent, event);

    const Verdict v = judgeResponse(in);
    QCOMPARE(v.result, result);
    QCOMPARE(v.exceptionCode, exceptionCode);
    QCOMPARE(v.event, event);
    // The slave of an exception verdict must be the slave the request addressed. at(0) is safe
    // because every exception row has a non-empty request.
    if (event == AnswerEvent::Exception)
        QCOMPARE(int(v.slave), int(uint8_t(in.queryBytes.at(0))));
}

// noResponse is separate from the result: under old rules an empty reception gives rrNoResponse
// (row "old nothing received") yet leaves this flag false.
void TestJudge::noResponseFlag_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<bool>("noResponse");

    QTest::newRow("gb nothing") << rtuGb(read2, 9, 5, {}) << true;
    QTest::newRow("gb something") << rtuGb(read2, 9, 5, bytes("01")) << false;
    // A broadcast or a request with no answer expected still raises the flag when nothing arrived.
    QTest::newRow("gb broadcast, nothing") << asBroadcast(rtuGb(read2, 0, 0, {})) << true;
    QTest::newRow("gb no answer expected, nothing") << rtuGb(read2, 0, 0, {}) << true;
    QTest::newRow("old nothing") << rtuOld(read2, 9, {}) << false;
}

void TestJudge::noResponseFlag()
{
    QFETCH(JudgeInput, in);
    QFETCH(bool, noResponse);
    QCOMPARE(judgeResponse(in).noResponse, noResponse);
}

// With the protocol off, neither an empty GB reception nor a stray byte under old rules yields an
// error, an event or noResponse.
void TestJudge::protocolDisabledJudgesNothing()
{
    // Copies each base input so that protocolEnabled can be changed.
    for (const JudgeInput &base : {rtuGb(read2, 9, 5, {}), rtuOld(read2, 9, bytes("FF"))}) {
        JudgeInput in = base;
        in.protocolEnabled = false;
        const Verdict v = judgeResponse(in);
        QCOMPARE(v.result, rrOk);
        QCOMPARE(v.exceptionCode, -1);
        QCOMPARE(v.event, AnswerEvent::None);
        QCOMPARE(v.noResponse, false);
    }
}

// ExtractFrame returns the frame found, without the CRC or LRC and without the ASCII framing;
// ASCII hex is decoded into bytes.
void TestJudge::frameWithoutCheckBytes_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("rtu") << rtuGb(read2, 9, 5, bytes("AA") + rtu("01 03 04 00 0A 00 0B"))
                         << bytes("01 03 04 00 0A 00 0B");
    QTest::newRow("rtu exception")
        << rtuGb(read2, 9, 5, rtu("01 83 02") + bytes("77 77 77 77")) << bytes("01 83 02");
    QTest::newRow("ascii decoded")
        << asciiIn(1, true, bytes(read1), 15, 11, ascii("0103020005")) << bytes("01 03 02 00 05");
    // For 0x28 under old rules the text after the count stays raw. Length 16 is ':' + "012805" +
    // "HELLO" + LRC + CR LF.
    QTest::newRow("ascii 0x28 raw text")
        << asciiIn(0, true, bytes("01 28 00 10 00 05"), 16, 0, ascii("012805HELLO"))
        << bytes("01 28 05") + "HELLO";
}

void TestJudge::frameWithoutCheckBytes()
{
    QFETCH(JudgeInput, in);
    QFETCH(QByteArray, frame);
    QByteArray found;
    QVERIFY(ExtractFrame(in, found));
    QCOMPARE(found, frame);
}

// Register values are read high byte first, and the start address comes from the request, not the
// answer.
void TestJudge::registerWords_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<AnswerEvent>("event");
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("startAddr");
    QTest::addColumn<QList<uint16_t>>("words");

    QTest::newRow("f03") << rtuGb(read2, 9, 5, rtu("01 03 04 00 0A 00 0B")) << AnswerEvent::F03 << 1
                         << 0 << QList<uint16_t>{10, 11};
    QTest::newRow("f04 high byte first")
        << rtuGb("05 04 01 02 00 02", 9, 5, rtu("05 04 04 12 34 AB CD")) << AnswerEvent::F04 << 5
        << 0x0102 << QList<uint16_t>{0x1234, 0xABCD};
    QTest::newRow("f03 ascii") << asciiIn(1, true, bytes(read1), 15, 11, ":010302000515\r\n")
                               << AnswerEvent::F03 << 1 << 0 << QList<uint16_t>{5};
    // The old 0x83 answer echoes the address 00 20 and gives a 16-bit count 00 04. 12 bytes is 2 +
    // 2 + 2 + 4 data bytes + 2 CRC.
    QTest::newRow("f83 old") << rtuOld("01 83 00 20 00 02", 12,
                                       rtu("01 83 00 20 00 04 00 01 00 02"))
                             << AnswerEvent::F83 << 1 << 0x20 << QList<uint16_t>{1, 2};
}

void TestJudge::registerWords()
{
    QFETCH(JudgeInput, in);
    QFETCH(AnswerEvent, event);
    QFETCH(int, slave);
    QFETCH(int, startAddr);
    QFETCH(QList<uint16_t>, words);

    const Verdict v = judgeResponse(in);
    QCOMPARE(v.result, rrOk);
    QCOMPARE(v.event, event);
    QCOMPARE(int(v.slave), slave);
    QCOMPARE(int(v.startAddr), startAddr);
    QCOMPARE(v.words, words);
}

// Coils come from bit 0 upward and stop at the count requested.
void TestJudge::bits_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<QList<int>>("values");

    // 05 = 0000 0101 gives coils 1,0,1,0,0,0,0,0. From 02 = 0000 0010 only bits 0 and 1 are taken,
    // 0 and 1, making ten values in all.
    QTest::newRow("ten coils, bit 0 first")
        << rtuGb("01 01 00 00 00 0A", 7, 5, rtu("01 01 02 05 02"))
        << QList<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    // A count of 1 takes only bit 0 of FF; the other seven bits are dropped.
    QTest::newRow("one input, the rest of the byte unused")
        << rtuGb("01 02 00 07 00 01", 6, 5, rtu("01 02 01 FF")) << QList<int>{1};
    QTest::newRow("old rules, eight coils")
        << rtuOld("01 01 00 00 00 08", 6, rtu("01 01 01 81")) << QList<int>{1, 0, 0, 0, 0, 0, 0, 1};
}

void TestJudge::bits()
{
    QFETCH(JudgeInput, in);
    QFETCH(QList<int>, values);

    const Verdict v = judgeResponse(in);
    QCOMPARE(v.result, rrOk);
    QList<int> got;
    for (uint8_t b : v.bools)
        got.append(b);
    QCOMPARE(got, values);
}

// value is the echoed value for 05, 06 and 85, and the echoed count for 0F, 10, 6A, 29 and B0.
void TestJudge::writeAnswers_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<AnswerEvent>("event");
    QTest::addColumn<int>("startAddr");
    QTest::addColumn<int>("value");

    QTest::newRow("f05") << rtuGb("01 05 00 10 FF 00", 8, 5, rtu("01 05 00 10 FF 00"))
                         << AnswerEvent::F05 << 0x10 << 0xFF00;
    QTest::newRow("f06") << rtuGb("01 06 00 01 12 34", 8, 5, rtu("01 06 00 01 12 34"))
                         << AnswerEvent::F06 << 1 << 0x1234;
    QTest::newRow("f0f") << rtuGb("01 0F 00 13 00 0A 02 CD 01", 8, 5, rtu("01 0F 00 13 00 0A"))
                         << AnswerEvent::F0F << 0x13 << 10;
    QTest::newRow("f10") << rtuGb("01 10 02 00 00 02 04 00 01 00 02", 8, 5,
                                  rtu("01 10 02 00 00 02"))
                         << AnswerEvent::F10 << 0x200 << 2;
    QTest::newRow("f6a") << rtuGb("01 6A 00 08 00 01 02 00 07", 8, 5, rtu("01 6A 00 08 00 01"))
                         << AnswerEvent::F6A << 8 << 1;
    QTest::newRow("f10 old") << rtuOld("01 10 00 00 00 01 02 00 07", 8, rtu("01 10 00 00 00 01"))
                             << AnswerEvent::F10 << 0 << 1;
    QTest::newRow("f29 old") << rtuOld(bytes("01 29 00 10 00 05") + "HELLO", 8,
                                       rtu("01 29 00 10 00 05"))
                             << AnswerEvent::F29 << 0x10 << 5;
    QTest::newRow("f85 old") << rtuOld("01 85 00 01 FF 00", 8, rtu("01 85 00 01 FF 00"))
                             << AnswerEvent::F85 << 1 << 0xFF00;
    QTest::newRow("fb0 old") << rtuOld("01 B0 00 04 00 01 02 00 07", 8, rtu("01 B0 00 04 00 01"))
                             << AnswerEvent::FB0 << 4 << 1;
}

void TestJudge::writeAnswers()
{
    QFETCH(JudgeInput, in);
    QFETCH(AnswerEvent, event);
    QFETCH(int, startAddr);
    QFETCH(int, value);

    const Verdict v = judgeResponse(in);
    QCOMPARE(v.result, rrOk);
    QCOMPARE(v.event, event);
    QCOMPARE(int(v.slave), 1);
    QCOMPARE(int(v.startAddr), startAddr);
    QCOMPARE(int(v.value), value);

    // Any echoed byte of address or value changed: not an answer to this request.
    QByteArray frame = in.received.left(in.received.size() - 2);
    for (int i = 2; i <= 5; ++i) {
        JudgeInput changed = in;
        frame[i] = char(frame[i] ^ 0x01);
        changed.received = rtu(frame);
        QCOMPARE(judgeResponse(changed).result, rrMismatch);
        frame[i] = char(frame[i] ^ 0x01);
    }
}

// Byte count 0x0E = 14 covers two 7-byte sub-requests. In the answer, count 0x0A = 10 covers 05 06
// 00 0A 00 0B and 03 06 00 0C, each led by its own length byte. Answer length 15 is 3 + 10 + 2.
void TestJudge::fileRecordRead()
{
    // Two sub-requests: file 4 record 1 length 2, file 5 record 9 length 1.
    const char *query = "01 14 0E 06 00 04 00 01 00 02 06 00 05 00 09 00 01";
    const char *answer = "01 14 0A 05 06 00 0A 00 0B 03 06 00 0C";
    // The same answer is judged the same under both rules.
    for (int version : {pvOldFormat, pvGB19582_2008}) {
        const Verdict v = judgeResponse(input(version, tmRtu, bytes(query), 15, 5, rtu(answer)));
        QCOMPARE(v.result, rrOk);
        QCOMPARE(v.event, AnswerEvent::F14);
        QCOMPARE(v.subResps.size(), 2);
        QCOMPARE(v.subResps[0].referenceType, uint8_t(6));
        QCOMPARE(v.subResps[0].fileNumber, uint16_t(4));
        QCOMPARE(v.subResps[0].recordNumber, uint16_t(1));
        QCOMPARE(v.subResps[0].data, (QList<uint16_t>{10, 11}));
        QCOMPARE(v.subResps[1].fileNumber, uint16_t(5));
        QCOMPARE(v.subResps[1].recordNumber, uint16_t(9));
        QCOMPARE(v.subResps[1].data, QList<uint16_t>{12});
    }

    // Wrong byte count, wrong length byte of the second sub-response, wrong reference type.
    for (const char *wrong :
         {"01 14 0B 05 06 00 0A 00 0B 03 06 00 0C", "01 14 0A 05 06 00 0A 00 0B 04 06 00 0C",
          "01 14 0A 05 07 00 0A 00 0B 03 06 00 0C"}) {
        const Verdict v = judgeResponse(rtuGb(query, 15, 5, rtu(wrong)));
        QCOMPARE(v.result, rrMismatch);
    }
}

// Count 0x16 = 22 covers two sub-requests of 7 header bytes and 4 data bytes each. Answer length
// 27 is 3 + 22 + 2.
void TestJudge::fileRecordWriteEcho()
{
    // Two sub-requests of two registers each; the answer echoes the request.
    const char *query = "01 15 16 06 00 01 00 02 00 02 11 11 22 22 06 00 03 00 04 00 02 33 33 "
                        "44 44";
    const Verdict v = judgeResponse(rtuGb(query, 27, 5, rtu(query)));
    QCOMPARE(v.result, rrOk);
    QCOMPARE(v.event, AnswerEvent::F15);
    QCOMPARE(v.subResps.size(), 2);
    QCOMPARE(v.subResps[0].referenceType, uint8_t(6));
    QCOMPARE(v.subResps[0].fileNumber, uint16_t(1));
    QCOMPARE(v.subResps[0].recordNumber, uint16_t(2));
    QCOMPARE(v.subResps[0].data, (QList<uint16_t>{0x1111, 0x2222}));
    QCOMPARE(v.subResps[1].fileNumber, uint16_t(3));
    QCOMPARE(v.subResps[1].recordNumber, uint16_t(4));
    QCOMPARE(v.subResps[1].data, (QList<uint16_t>{0x3333, 0x4444}));

    // Any byte of the echo changed after the function code: a mismatch.
    const QByteArray echo = bytes(query);
    // Flips bit 0x10 of each byte from the count onward; every single change must break the echo.
    for (int i = 2; i < echo.size(); ++i) {
        QByteArray changed = echo;
        changed[i] = char(changed[i] ^ 0x10);
        QCOMPARE(judgeResponse(rtuGb(query, 27, 5, rtu(changed))).result, rrMismatch);
    }
}

// Length 10 for RTU is 3 + 5 text bytes + 2 CRC.
void TestJudge::oldRuleText_data()
{
    QTest::addColumn<JudgeInput>("in");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("text");

    const QByteArray query = bytes("01 28 00 10 00 05");
    QTest::newRow("rtu") << rtuOld(query, 10, rtu(bytes("01 28 05") + "HELLO")) << rrOk
                         << QByteArray("HELLO");
    QTest::newRow("rtu wrong count")
        << rtuOld(query, 10, rtu(bytes("01 28 04") + "HELLO")) << rrMismatch << QByteArray();
    QTest::newRow("ascii raw text")
        << asciiIn(0, true, query, 16, 0, ascii("012805HELLO")) << rrOk << QByteArray("HELLO");
    // The LRC "00" does not match the raw text it follows, so the frame is bad and no text is
    // reported.
    QTest::newRow("ascii lrc over the raw text")
        << asciiIn(0, true, query, 16, 0, ":012805HELLO00\r\n") << rrBadFrame << QByteArray();
}

void TestJudge::oldRuleText()
{
    QFETCH(JudgeInput, in);
    QFETCH(int, result);
    QFETCH(QByteArray, text);

    const Verdict v = judgeResponse(in);
    QCOMPARE(v.result, result);
    QCOMPARE(v.text, text);
    if (result == rrOk) {
        QCOMPARE(v.event, AnswerEvent::F28);
        QCOMPARE(int(v.startAddr), 0x10);
    }
}

// Here the count is two bytes, 00 08 = 2·2 + 4. The whole answer is 12 bytes plus CRC, 14; the
// count 00 06 in the second case is a mismatch.
void TestJudge::oldRuleStatusAnswers()
{
    // 0xC3: byte count 2n + 4, then status, real-time data length and n words.
    const char *c3 = "01 C3 00 00 00 02";
    Verdict v = judgeResponse(rtuOld(c3, 14, rtu("01 C3 00 08 12 34 00 02 00 0A 00 0B")));
    QCOMPARE(v.result, rrOk);
    QCOMPARE(v.event, AnswerEvent::FC3);
    QCOMPARE(v.devStatus, uint16_t(0x1234));
    QCOMPARE(v.rtdLength, uint16_t(2));
    QCOMPARE(v.words, (QList<uint16_t>{10, 11}));
    v = judgeResponse(rtuOld(c3, 14, rtu("01 C3 00 06 12 34 00 02 00 0A 00 0B")));
    QCOMPARE(v.result, rrMismatch);

    // 0xC4: the slave reported is the one in the answer.
    v = judgeResponse(rtuOld("01 C4", 7, rtu("01 C4 07 AB CD")));
    QCOMPARE(v.result, rrOk);
    QCOMPARE(v.event, AnswerEvent::FC4);
    QCOMPARE(int(v.slave), 7);
    QCOMPARE(v.devStatus, uint16_t(0xABCD));

    // 0x83: address echoed, byte count 2n as a 16-bit value.
    v = judgeResponse(rtuOld("01 83 00 20 00 02", 12, rtu("01 83 00 21 00 04 00 01 00 02")));
    QCOMPARE(v.result, rrMismatch);
    v = judgeResponse(rtuOld("01 83 00 20 00 02", 12, rtu("01 83 00 20 00 03 00 01 00 02")));
    QCOMPARE(v.result, rrMismatch);

    // 0x91: the event has no data.
    v = judgeResponse(rtuOld("01 91 02 AA BB", 4, rtu("01 91")));
    QCOMPARE(v.result, rrOk);
    QCOMPARE(v.event, AnswerEvent::F91);
}

// Truncated, altered and random answers against requests of every rule, with consistent and
// inconsistent lengths: a verdict always comes back, and its parts agree with each other.
void TestJudge::anyBytesAgainstAnyRequest()
{
    // Each request is paired with a valid answer. The last four are degenerate: a lone byte, an
    // empty request, and byte counts of FF that no data fills.
    struct Exchange
    {
        QByteArray query;
        QByteArray answer;
    };
    const QList<Exchange> exchanges = {
        {bytes(read2), rtu("01 03 04 00 0A 00 0B")},
        {bytes("01 01 00 00 00 0A"), rtu("01 01 02 05 02")},
        {bytes("01 10 00 00 00 02 04 00 01 00 02"), rtu("01 10 00 00 00 02")},
        {bytes("01 14 0E 06 00 04 00 01 00 02 06 00 05 00 09 00 01"),
         rtu("01 14 0A 05 06 00 0A 00 0B 03 06 00 0C")},
        {bytes("01 15 0D 06 00 04 00 07 00 03 06 AF 04 BE 10 0D"),
         rtu("01 15 0D 06 00 04 00 07 00 03 06 AF 04 BE 10 0D")},
        {bytes("01 28 00 10 00 05"), rtu(bytes("01 28 05") + "HELLO")},
        {bytes("01 83 00 20 00 02"), rtu("01 83 00 20 00 04 00 01 00 02")},
        {bytes("01 C3 00 00 00 02"), rtu("01 C3 00 08 12 34 00 02 00 0A 00 0B")},
        {bytes("01 C4"), rtu("01 C4 07 AB CD")},
        {bytes("01 91 02 AA BB"), rtu("01 91")},
        {bytes("01 41"), rtu("01 C1 03")},
        {bytes("01"), rtu("01 03")},
        {QByteArray(), rtu("01 03")},
        {bytes("01 14 FF 06"), rtu("01 14 FF 06")},
        {bytes("01 15 FF 06 00 04 00 07 7F FF"), rtu("01 15 FF 06 00 04 00 07 7F FF")},
    };

    // A fixed seed, so a failing case comes back on the next run.
    QRandomGenerator random(20260613);
    // For an answer of s bytes this gives s + 1 prefixes, 2s single-byte changes (with a new CRC
    // and without), and 60 noise cases. Noise of 0 to 39 bytes appears alone, before the answer,
    // and after the answer's first three bytes with a new CRC.
    auto variants = [&](const QByteArray &answer) {
        QList<QByteArray> out;
        for (int n = 0; n <= answer.size(); ++n)
            out.append(answer.left(n));
        for (int i = 0; i < answer.size(); ++i) {
            QByteArray changed = answer;
            changed[i] = char(random.bounded(256));
            out.append(rtu(changed.left(changed.size() - 2)));
            out.append(changed);
        }
        for (int k = 0; k < 20; ++k) {
            QByteArray noise(random.bounded(40), Qt::Uninitialized);
            for (char &c : noise)
                c = char(random.bounded(256));
            out.append(noise);
            out.append(noise + answer);
            out.append(rtu(answer.left(3) + noise));
        }
        return out;
    };

    // A verdict must agree with itself: rrException exactly when the event is Exception and an
    // exception code is set, and an error result exactly when the event is ResponseError.
    auto check = [](const JudgeInput &in) {
        const Verdict v = judgeResponse(in);
        QVERIFY(v.result >= rrOk && v.result <= rrException);
        QCOMPARE(v.result == rrException, v.event == AnswerEvent::Exception);
        QCOMPARE(v.result == rrException, v.exceptionCode != -1);
        const bool error = v.result != rrOk && v.result != rrException;
        QCOMPARE(error, v.event == AnswerEvent::ResponseError);
    };
    int verdicts = 0;
    for (const Exchange &ex : exchanges) {
        const int size = int(ex.answer.size());
        for (const QByteArray &answer : variants(ex.answer)) {
            // RTU bytes as they are; ASCII both as these bytes and framed as text.
            const QList<QPair<int, QByteArray>> wires = {
                {tmRtu, answer}, {tmAscii, answer}, {tmAscii, ascii(answer.toHex())}};
            for (const auto &[mode, wire] : wires) {
                for (int version : {pvOldFormat, pvGB19582_2008}) {
                    // Lengths run from 0 (no answer expected) and very short ones, through the
                    // exact size, to sizes well beyond it and 300.
                    for (int length : {0, 1, 2, 3, 5, size, 2 * size + 3, 2 * size + 5, 300}) {
                        for (int exceptionLength : {0, 5, 11}) {
                            JudgeInput in =
                                input(version, mode, ex.query, length, exceptionLength, wire);
                            for (bool endCheck : {true, false}) {
                                in.settings.endCheck = endCheck;
                                check(in);
                                // A failed QVERIFY or QCOMPARE inside the lambda only returns from
                                // the lambda, so the failure is checked here to stop at the first
                                // bad case.
                                if (QTest::currentTestFailed())
                                    return;
                                ++verdicts;
                            }
                        }
                    }
                }
            }
        }
    }
    // Each variant gives 3 wires × 2 versions × 9 lengths × 3 exception lengths × 2 end checks =
    // 324 verdicts. The floor shows that the loops really ran.
    QVERIFY(verdicts > 100000);
}

// No application object is created; these tests need no event loop or port.
QTEST_APPLESS_MAIN(TestJudge)
#include "tst_judge.moc"
