// Query texts, frame lengths, request frames and the checksum and register-word helpers.
#include "protocol.h"

#include <QRandomGenerator>
#include <QTest>

#include <iterator>

using namespace rtulink;

namespace {

// Builds a FramingSettings with only mode, end check, ASCII output case and protocol version set.
// The defaults (end check on, upper case, GB rules) serve the rows that vary nothing else, and
// every other field keeps its default construction.
FramingSettings settingsFor(int mode, bool endCheck = true, int asciiOutput = amUpperCase,
                            int version = pvGB19582_2008)
{
    FramingSettings s;
    s.mode = mode;
    s.endCheck = endCheck;
    s.asciiOutput = asciiOutput;
    s.protocolVersion = version;
    return s;
}

// CRC-16/MODBUS bit by bit, as the serial-line standard defines it; independent of the
// table-driven routine under test.
int referenceCrc(const QByteArray &data)
{
    // Starts from 0xFFFF and shifts right with the reflected polynomial 0xA001, one bit at a time.
    // The result is the value in standard order, low byte meaning first byte on the wire.
    uint16_t crc = 0xFFFF;
    for (char c : data) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    // Returns the standard-order value. crc16() exchanges its two bytes before comparing it with
    // Crc16.
    return crc;
}

// Checksums a whole byte array. Over a complete RTU frame, including its two CRC bytes, the tests
// expect the result 0.
int crcOf(const QByteArray &data)
{
    return Crc16(reinterpret_cast<const uint8_t *>(data.constData()), int(data.size()));
}

// Whole-array wrapper for Lrc8, used on the 5000-character run at the end of the robustness test.
int lrcOf(const QByteArray &data)
{
    return Lrc8(reinterpret_cast<const uint8_t *>(data.constData()), int(data.size()));
}

// What goes on the line for a text: the frame of the parsed bytes, the null query otherwise.
QByteArray lineFrame(const QByteArray &text, const FramingSettings &settings, ParsedQuery &parsed)
{
    // The broadcast flag starts false and is thrown away after parsing. Texts framed here are
    // therefore never parsed in the flag-already-set state that parseGB exercises.
    bool broadcast = false;
    // The parser is chosen by settings.oldRules(), the same choice arbitraryInputStaysInBounds
    // makes. frameOfText passes the version column through settingsFor, so that column decides
    // which parser a row reaches.
    const bool ok = settings.oldRules() ? ParseQueryOld(text, settings, parsed)
                                        : ParseQueryGB(text, settings, broadcast, parsed);
    // On failure, setParseFailure sets requestLength to 1, and nullQuery is the single zero byte.
    // frameOfText's check that requestLength equals the size of what is sent therefore holds for
    // failed texts too: 1 == 1.
    if (!ok) {
        setParseFailure(parsed);
        return nullQuery();
    }
    return frameRequest(parsed.bytes, settings);
}

// Appends the pair the given number of times; zero or a negative count gives an empty array.
// Example: repeated(",AA", 3) is ",AA,AA,AA", 9 characters, so the 1400 repetitions below make
// 4200 characters.
QByteArray repeated(const char *pair, int times)
{
    QByteArray text;
    for (int i = 0; i < times; ++i)
        text += pair;
    return text;
}

} // namespace

// Each *_data slot fills a table and its partner slot runs once per row, reading the columns back
// with QFETCH under the same names.
class TestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void parseOld_data();
    void parseOld();
    void parseGB_data();
    void parseGB();
    void parseFailureValues();
    void frameOfText_data();
    void frameOfText();
    void frameRequestBytes_data();
    void frameRequestBytes();
    void crc16_data();
    void crc16();
    void crc16OfFrameIsZero();
    void lrc8_data();
    void lrc8();
    void registerWords();
    void arbitraryInputStaysInBounds();
};

// ---- Old rules ---------------------------------------------------------------------------

void TestProtocol::parseOld_data()
{
    // The rows name mode 0 RTU and mode 1 ASCII. "bytes" is the kept request without its checksum,
    // as upper-case hex. The two lengths are whole frames on the line.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("endCheck");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes"); // hex of the request when ok
    QTest::addColumn<int>("requestLength");
    QTest::addColumn<int>("responseLength");

    // Worked lengths for reading ten registers. RTU request is 6 bytes + 2 CRC = 8; RTU answer is
    // 3 + 20 data + 2 CRC = 25. ASCII request is ':' + 12 hex + 2 LRC + CR LF = 17. ASCII answer
    // is 1 + 46 + 2 + 2 = 51, or 49 when the end is not checked.
    const QByteArray read10 = "01,03,00,00,00,0A";
    QTest::newRow("read registers RTU")
        << read10 << 0 << true << true << QByteArray("01030000000A") << 8 << 25;
    QTest::newRow("read registers ASCII end checked")
        << read10 << 1 << true << true << QByteArray("01030000000A") << 17 << 51;
    QTest::newRow("read registers ASCII end unchecked")
        << read10 << 1 << false << true << QByteArray("01030000000A") << 17 << 49;
    // Mode 7 is framed the same as mode 0.
    QTest::newRow("unknown mode frames RTU")
        << read10 << 7 << true << true << QByteArray("01030000000A") << 8 << 25;
    QTest::newRow("lower-case digits") << QByteArray("01,03,00,0a,00,0a") << 0 << true << true
                                       << QByteArray("0103000A000A") << 8 << 25;
    // Under old rules a count of 0 is refused, and so is an answer longer than 254 bytes before
    // its CRC.
    QTest::newRow("count 0") << QByteArray("01,03,00,00,00,00") << 0 << true << false
                             << QByteArray() << 0 << 0;
    // 125 registers: 3 + 250 = 253 fits, 255 with the CRC. 128 registers: 3 + 256 = 259 is
    // refused.
    QTest::newRow("125 registers, answer 253") << QByteArray("01,04,00,00,00,7D") << 0 << true
                                               << true << QByteArray("01040000007D") << 8 << 255;
    QTest::newRow("128 registers over 254")
        << QByteArray("01,03,00,00,00,80") << 0 << true << false << QByteArray() << 0 << 0;
    // 19 coils pack into 3 bytes, so the answer is 3 + 3 + 2 = 8.
    QTest::newRow("19 coils") << QByteArray("01,01,00,13,00,13") << 0 << true << true
                              << QByteArray("010100130013") << 8 << 8;
    // 2008 inputs need 251 bytes, so 3 + 251 = 254 is the largest allowed answer (256 with CRC).
    // 2009 inputs need 252 bytes and are refused.
    QTest::newRow("2008 inputs, answer 254") << QByteArray("01,02,00,00,07,D8") << 0 << true << true
                                             << QByteArray("0102000007D8") << 8 << 256;
    QTest::newRow("2009 inputs over 254")
        << QByteArray("01,02,00,00,07,D9") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("coil on") << QByteArray("01,05,00,10,FF,00") << 0 << true << true
                             << QByteArray("01050010FF00") << 8 << 8;
    // A coil value of 1234 is refused here, while GB rules accept it.
    QTest::newRow("coil value neither on nor off")
        << QByteArray("01,05,00,10,12,34") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("vendor coil 85") << QByteArray("01,85,00,10,00,00") << 0 << true << true
                                    << QByteArray("018500100000") << 8 << 8;
    // Code C5 expects no answer in either mode (responseLength 0). Values FF00 and 0000 are
    // accepted and 0001 is refused.
    QTest::newRow("C5 expects no answer") << QByteArray("01,C5,00,10,FF,00") << 0 << true << true
                                          << QByteArray("01C50010FF00") << 8 << 0;
    QTest::newRow("C5 no answer in ASCII") << QByteArray("01,C5,00,10,00,00") << 1 << true << true
                                           << QByteArray("01C500100000") << 17 << 0;
    QTest::newRow("C5 bad value") << QByteArray("01,C5,00,10,00,01") << 0 << true << false
                                  << QByteArray() << 0 << 0;
    QTest::newRow("write register, any value") << QByteArray("01,06,00,01,12,34") << 0 << true
                                               << true << QByteArray("010600011234") << 8 << 8;
    // Ten coils need 2 data bytes, so byte count 02 is followed by CD,01. The request is 9 bytes +
    // 2 CRC = 11. A byte count of 01 is refused, and so is a count of 02 with only one data byte
    // present.
    QTest::newRow("write coils") << QByteArray("01,0F,00,13,00,0A,02,CD,01") << 0 << true << true
                                 << QByteArray("010F0013000A02CD01") << 11 << 8;
    QTest::newRow("write coils, byte count wrong")
        << QByteArray("01,0F,00,13,00,0A,01,CD") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("write coils, data missing")
        << QByteArray("01,0F,00,13,00,0A,02,CD") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("write registers") << QByteArray("01,10,00,00,00,02,04,00,01,00,02") << 0 << true
                                     << true << QByteArray("0110000000020400010002") << 13 << 8;
    // ASCII with the end unchecked: request 1 + 22 + 2 + 2 = 27; the 6-byte echo answer is 1 + 12
    // + 2 = 15, without CR LF.
    QTest::newRow("write registers ASCII")
        << QByteArray("01,10,00,00,00,02,04,00,01,00,02") << 1 << false << true
        << QByteArray("0110000000020400010002") << 27 << 15;
    // Count 1 declares 2 data bytes; the trailing AA,BB are not kept, so the request is 9 + 2 =
    // 11.
    QTest::newRow("bytes past the block are dropped")
        << QByteArray("01,10,00,00,00,01,02,00,07,AA,BB") << 0 << true << true
        << QByteArray("011000000001020007") << 11 << 8;
    QTest::newRow("write registers, count 0")
        << QByteArray("01,10,00,00,00,00,00") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("vendor write B0") << QByteArray("01,B0,00,00,00,01,02,12,34") << 0 << true
                                     << true << QByteArray("01B000000001021234") << 11 << 8;
    // 124 registers with byte count F8 make 7 + 248 = 255 request bytes, and the text is refused.
    QTest::newRow("write 124 registers, p 255") << "01,10,00,00,00,7C,F8" + repeated(",00", 248)
                                                << 0 << true << false << QByteArray() << 0 << 0;
    // One 7-byte sub-request reads length 3, giving 6 data bytes. The answer is 3 + (2 + 6) + 2 =
    // 13. With two sub-requests of length 2 it is 3 + 2 × (2 + 4) + 2 = 17.
    QTest::newRow("read file record") << QByteArray("01,14,07,06,00,04,00,01,00,03") << 0 << true
                                      << true << QByteArray("01140706000400010003") << 12 << 13;
    QTest::newRow("read two file records")
        << QByteArray("01,14,0E,06,00,04,00,01,00,02,06,00,03,00,09,00,02") << 0 << true << true
        << QByteArray("01140E0600040001000206000300090002") << 19 << 17;
    QTest::newRow("read file record length 0") << QByteArray("01,14,07,06,00,04,00,01,00,00") << 0
                                               << true << false << QByteArray() << 0 << 0;
    // The byte count must be a multiple of 7 under old rules. A record length of 7F (254 data
    // bytes) makes the answer too long.
    QTest::newRow("read file byte count not a multiple of 7")
        << QByteArray("01,14,08,06,00,04,00,01,00,03,00") << 0 << true << false << QByteArray() << 0
        << 0;
    QTest::newRow("read file record answer over 254")
        << QByteArray("01,14,07,06,00,04,00,01,00,7F") << 0 << true << false << QByteArray() << 0
        << 0;
    QTest::newRow("read file record short")
        << QByteArray("01,14,07,06,00,04,00,01,00") << 0 << true << false << QByteArray() << 0 << 0;
    // The single 13-byte group (7 + 3 × 2) fills byte count 0D exactly, and the answer echoes the
    // request (18). With count 0E, one byte remains after that group, and the text is refused.
    QTest::newRow("write file record")
        << QByteArray("01,15,0D,06,00,04,00,07,00,03,06,AF,04,BE,10,0D") << 0 << true << true
        << QByteArray("01150D0600040007000306AF04BE100D") << 18 << 18;
    QTest::newRow("write file record, walk overshoots")
        << QByteArray("01,15,0E,06,00,04,00,07,00,03,06,AF,04,BE,10,0D,00") << 0 << true << false
        << QByteArray() << 0 << 0;
    QTest::newRow("write file record length 0") << QByteArray("01,15,07,06,00,04,00,07,00,00") << 0
                                                << true << false << QByteArray() << 0 << 0;
    // Text code 28: the RTU answer is 3 + 5 + 2 = 10. In ASCII the text bytes are counted raw: 1 +
    // 6 + 5 + 2 + 2 = 16. 251 characters give 3 + 251 + 2 = 256, and 252 are refused.
    QTest::newRow("read text") << QByteArray("01,28,00,00,00,05") << 0 << true << true
                               << QByteArray("012800000005") << 8 << 10;
    QTest::newRow("read text ASCII, answer raw") << QByteArray("01,28,00,00,00,05") << 1 << true
                                                 << true << QByteArray("012800000005") << 17 << 16;
    QTest::newRow("read text 251, answer 254") << QByteArray("01,28,00,00,00,FB") << 0 << true
                                               << true << QByteArray("0128000000FB") << 8 << 256;
    QTest::newRow("read text 252")
        << QByteArray("01,28,00,00,00,FC") << 0 << true << false << QByteArray() << 0 << 0;
    // Code 29 keeps the rest of the text as raw characters, cut to the count: RTU 6 + 5 + 2 = 13.
    // ASCII is ':' + 12 hex + 5 raw + 2 + 2 = 22, with an echo answer of 1 + 12 + 2 + 2 = 17.
    QTest::newRow("free text") << QByteArray("01,29,00,10,00,05,HELLO") << 0 << true << true
                               << QByteArray("01290010000548454C4C4F") << 13 << 8;
    QTest::newRow("free text ASCII") << QByteArray("01,29,00,10,00,05,HELLO") << 1 << true << true
                                     << QByteArray("01290010000548454C4C4F") << 22 << 17;
    // "0A,0B" is taken character by character as 30 41 2C 30 42, not as pairs.
    QTest::newRow("free text looking like pairs")
        << QByteArray("01,29,00,10,00,05,0A,0B") << 0 << true << true
        << QByteArray("0129001000053041") + "2C3042" << 13 << 8;
    QTest::newRow("free text longer than its count")
        << QByteArray("01,29,00,10,00,03,HELLO") << 0 << true << true
        << QByteArray("01290010000348454C") << 11 << 8;
    QTest::newRow("free text shorter than its count")
        << QByteArray("01,29,00,10,00,06,HELLO") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("free text count 0")
        << QByteArray("01,29,00,10,00,00") << 0 << true << false << QByteArray() << 0 << 0;
    // These rows fit answer = 2 × count + 8. For example, 0A gives 28 and 7FFC (32764) gives
    // 65536; one more is refused, as is count 0.
    QTest::newRow("read records 83") << QByteArray("01,83,00,00,00,0A") << 0 << true << true
                                     << QByteArray("01830000000A") << 8 << 28;
    QTest::newRow("read records 83, answer 65534")
        << QByteArray("01,83,00,00,7F,FC") << 0 << true << true << QByteArray("018300007FFC") << 8
        << 65536;
    QTest::newRow("read records 83 over 65534")
        << QByteArray("01,83,00,00,7F,FD") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("read records 83, count 0")
        << QByteArray("01,83,00,00,00,00") << 0 << true << false << QByteArray() << 0 << 0;
    // Byte count 02 must be followed by two bytes: request 5 + 2 = 7. A count of 03 with two bytes
    // present is refused.
    QTest::newRow("status 91") << QByteArray("01,91,02,AA,BB") << 0 << true << true
                               << QByteArray("019102AABB") << 7 << 4;
    QTest::newRow("status 91 short")
        << QByteArray("01,91,03,AA,BB") << 0 << true << false << QByteArray() << 0 << 0;
    // C3 rows fit answer = 2 × count + 10 and allow count 0. 7FFB (32763) gives 65536 and 7FFC is
    // refused.
    QTest::newRow("real-time C3, count 0") << QByteArray("01,C3,00,00,00,00") << 0 << true << true
                                           << QByteArray("01C300000000") << 8 << 10;
    QTest::newRow("real-time C3, answer 65534") << QByteArray("01,C3,00,00,7F,FB") << 0 << true
                                                << true << QByteArray("01C300007FFB") << 8 << 65536;
    QTest::newRow("real-time C3 over 65534")
        << QByteArray("01,C3,00,00,7F,FC") << 0 << true << false << QByteArray() << 0 << 0;
    // Only the address and code are kept for C4; the trailing 00,00 are dropped.
    QTest::newRow("device status C4")
        << QByteArray("01,C4,00,00") << 0 << true << true << QByteArray("01C4") << 4 << 7;
    QTest::newRow("code without a rule")
        << QByteArray("01,41,00,00") << 0 << true << false << QByteArray() << 0 << 0;
    // Semicolons and blanks separate as well as commas, and a lone trailing character is ignored.
    QTest::newRow("semicolons") << QByteArray("01;03;00;00;00;0A") << 0 << true << true
                                << QByteArray("01030000000A") << 8 << 25;
    QTest::newRow("blanks") << QByteArray("01 03 00 00 00 0A") << 0 << true << true
                            << QByteArray("01030000000A") << 8 << 25;
    QTest::newRow("trailing single character") << QByteArray("01,03,00,00,00,0A,7") << 0 << true
                                               << true << QByteArray("01030000000A") << 8 << 25;
    // Read three characters apart, "0103000000" yields 01, 30, 00. Old rules refuse code 30;
    // parseGB keeps exactly those bytes.
    QTest::newRow("no separators, no rule for 30")
        << QByteArray("0103000000") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("non-hex digit")
        << QByteArray("01,0G,00,00,00,0A") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("null query text")
        << QByteArray("00") << 0 << true << false << QByteArray() << 0 << 0;
    QTest::newRow("empty text") << QByteArray() << 0 << true << false << QByteArray() << 0 << 0;
    // Only the six bytes of the read are kept, so the answer is 3 + 2 + 2 = 7 regardless of the
    // 1400 extra pairs.
    QTest::newRow("text of 4200 characters")
        << "01,03,00,00,00,01" + repeated(",AA", 1400) << 0 << true << true
        << QByteArray("010300000001") << 8 << 7;
}

void TestProtocol::parseOld()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QFETCH(bool, endCheck);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(int, requestLength);
    QFETCH(int, responseLength);

    ParsedQuery out;
    // A sentinel of 99 shows that ParseQueryOld writes exceptionLength as 0, on success and on
    // failure alike.
    out.exceptionLength = 99;
    QCOMPARE(ParseQueryOld(text, settingsFor(mode, endCheck), out), ok);
    QCOMPARE(out.exceptionLength, 0);
    if (!ok)
        return;
    QCOMPARE(out.bytes.toHex().toUpper(), bytes);
    QCOMPARE(out.requestLength, requestLength);
    QCOMPARE(out.responseLength, responseLength);
}

// ---- GB rules ----------------------------------------------------------------------------

void TestProtocol::parseGB_data()
{
    // flagBefore and flagAfter are the broadcast flag passed by reference before and after
    // ParseQueryGB. exceptionLength is compared only for accepted texts.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("endCheck");
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes"); // hex of the request when ok
    QTest::addColumn<int>("requestLength");
    QTest::addColumn<int>("responseLength");
    QTest::addColumn<int>("exceptionLength");
    QTest::addColumn<bool>("flagAfter");

    const QByteArray read10 = "01,03,00,00,00,0A";
    const QByteArray none;
    // GB rules also give an exception length: 3 + 2 = 5 in RTU, and 1 + 6 + 2 + 2 = 11 in ASCII,
    // or 9 with the end unchecked.
    QTest::newRow("read registers RTU") << read10 << 0 << true << false << true
                                        << QByteArray("01030000000A") << 8 << 25 << 5 << false;
    QTest::newRow("read registers ASCII end checked")
        << read10 << 1 << true << false << true << QByteArray("01030000000A") << 17 << 51 << 11
        << false;
    QTest::newRow("read registers ASCII end unchecked")
        << read10 << 1 << false << false << true << QByteArray("01030000000A") << 17 << 49 << 9
        << false;
    // Unlike old rules, count 0 is accepted (answer 3 + 0 + 2 = 5). 128 registers give 3 + 256 + 2
    // = 261 with no limit.
    QTest::newRow("count 0 allowed") << QByteArray("01,03,00,00,00,00") << 0 << true << false
                                     << true << QByteArray("010300000000") << 8 << 5 << 5 << false;
    QTest::newRow("128 registers, no limit")
        << QByteArray("01,03,00,00,00,80") << 0 << true << false << true
        << QByteArray("010300000080") << 8 << 261 << 5 << false;
    QTest::newRow("19 coils") << QByteArray("01,01,00,13,00,13") << 0 << true << false << true
                              << QByteArray("010100130013") << 8 << 8 << 5 << false;
    QTest::newRow("0 inputs") << QByteArray("01,02,00,00,00,00") << 0 << true << false << true
                              << QByteArray("010200000000") << 8 << 5 << 5 << false;
    QTest::newRow("coil, any value") << QByteArray("01,05,00,10,12,34") << 0 << true << false
                                     << true << QByteArray("010500101234") << 8 << 8 << 5 << false;
    QTest::newRow("write registers")
        << QByteArray("01,10,00,00,00,02,04,00,01,00,02") << 0 << true << false << true
        << QByteArray("0110000000020400010002") << 13 << 8 << 5 << false;
    // The byte count is not checked against the register count. requestLength follows the declared
    // count, not the bytes present: the row below keeps 9 bytes yet expects 7 + 4 + 2 = 13.
    QTest::newRow("write registers, byte count unchecked")
        << QByteArray("01,10,00,00,00,02,03,00,01,00") << 0 << true << false << true
        << QByteArray("01100000000203000100") << 12 << 8 << 5 << false;
    QTest::newRow("declared block longer than the text")
        << QByteArray("01,10,00,00,00,02,04,00,01") << 0 << true << false << true
        << QByteArray("011000000002040001") << 13 << 8 << 5 << false;
    QTest::newRow("write 6A") << QByteArray("01,6A,00,00,00,01,02,00,07") << 0 << true << false
                              << true << QByteArray("016A00000001020007") << 11 << 8 << 5 << false;
    // The text ends before the byte-count byte, so it is refused.
    QTest::newRow("write coils short of byte 6") << QByteArray("01,0F,00,13,00,0A") << 0 << true
                                                 << false << false << none << 0 << 0 << 0 << false;
    QTest::newRow("read file record")
        << QByteArray("01,14,07,06,00,04,00,01,00,03") << 0 << true << false << true
        << QByteArray("01140706000400010003") << 12 << 13 << 5 << false;
    // Record length 0 is accepted with answer 3 + 2 + 2 = 7. Byte count 8 is accepted (request 11
    // + 2 = 13), while 6 is refused.
    QTest::newRow("read file record length 0")
        << QByteArray("01,14,07,06,00,04,00,01,00,00") << 0 << true << false << true
        << QByteArray("01140706000400010000") << 12 << 7 << 5 << false;
    QTest::newRow("read file byte count 8")
        << QByteArray("01,14,08,06,00,04,00,01,00,03,00") << 0 << true << false << true
        << QByteArray("0114080600040001000300") << 13 << 13 << 5 << false;
    QTest::newRow("read file record short") << QByteArray("01,14,07,06,00,04,00,01,00") << 0 << true
                                            << false << false << none << 0 << 0 << 0 << false;
    QTest::newRow("read file byte count 6") << QByteArray("01,14,06,06,00,04,00,01,00") << 0 << true
                                            << false << false << none << 0 << 0 << 0 << false;
    QTest::newRow("write file record")
        << QByteArray("01,15,0D,06,00,04,00,07,00,03,06,AF,04,BE,10,0D") << 0 << true << false
        << true << QByteArray("01150D0600040007000306AF04BE100D") << 18 << 18 << 5 << false;
    QTest::newRow("write file record length 0")
        << QByteArray("01,15,07,06,00,04,00,07,00,00") << 0 << true << false << true
        << QByteArray("01150706000400070000") << 12 << 12 << 5 << false;
    // These write-file rows are refused: one leaves a byte after the 13-byte group, and the other
    // is shorter than its declared group.
    QTest::newRow("write file record, walk overshoots")
        << QByteArray("01,15,0E,06,00,04,00,07,00,03,06,AF,04,BE,10,0D,00") << 0 << true << false
        << false << none << 0 << 0 << 0 << false;
    QTest::newRow("write file record short")
        << QByteArray("01,15,0D,06,00,04,00,07,00,03,06,AF,04") << 0 << true << false << false
        << none << 0 << 0 << 0 << false;
    // A code without a rule is accepted whole in unicast: request 4 + 2 = 6, or 1 + 8 + 2 + 2 = 13
    // in ASCII. Its answer length equals the exception length.
    QTest::newRow("code without a rule") << QByteArray("01,41,00,00") << 0 << true << false << true
                                         << QByteArray("01410000") << 6 << 5 << 5 << false;
    QTest::newRow("code without a rule ASCII")
        << QByteArray("01,41,00,00") << 1 << true << false << true << QByteArray("01410000") << 13
        << 11 << 11 << false;
    QTest::newRow("device status C4 has no rule")
        << QByteArray("01,C4") << 0 << true << false << true << QByteArray("01C4") << 4 << 5 << 5
        << false;
    QTest::newRow("no separators") << QByteArray("0103000000") << 0 << true << false << true
                                   << QByteArray("013000") << 5 << 5 << 5 << false;
    // The letters of HELLO are read as pairs here and fail as hex.
    QTest::newRow("free text is not read") << QByteArray("01,29,00,10,00,05,HELLO") << 0 << true
                                           << false << false << none << 0 << 0 << 0 << false;
    QTest::newRow("non-hex digit") << QByteArray("01,0G,00,00,00,0A") << 0 << true << false << false
                                   << none << 0 << 0 << 0 << false;
    // A failing text leaves the flag at false.
    QTest::newRow("null query text leaves the flag")
        << QByteArray("00") << 0 << true << false << false << none << 0 << 0 << 0 << false;
    // Address 00 sets the flag, and both answer lengths become 0. The ASCII request is 1 + 18 + 2
    // + 2 = 23.
    QTest::newRow("broadcast write registers")
        << QByteArray("00,10,00,00,00,01,02,00,07") << 0 << true << false << true
        << QByteArray("001000000001020007") << 11 << 0 << 0 << true;
    QTest::newRow("broadcast ASCII")
        << QByteArray("00,10,00,00,00,01,02,00,07") << 1 << true << false << true
        << QByteArray("001000000001020007") << 23 << 0 << 0 << true;
    // A broadcast still sets the flag when the text is refused: wrong byte count, count 0, or a
    // read.
    QTest::newRow("broadcast byte count wrong")
        << QByteArray("00,10,00,00,00,01,03,00,07") << 0 << true << false << false << none << 0 << 0
        << 0 << true;
    QTest::newRow("broadcast count 0") << QByteArray("00,10,00,00,00,00,00") << 0 << true << false
                                       << false << none << 0 << 0 << 0 << true;
    QTest::newRow("broadcast read refused") << QByteArray("00,03,00,00,00,01") << 0 << true << false
                                            << false << none << 0 << 0 << 0 << true;
    QTest::newRow("broadcast write register")
        << QByteArray("00,06,00,01,00,02") << 0 << true << false << true
        << QByteArray("000600010002") << 8 << 0 << 0 << true;
    QTest::newRow("broadcast coil, any value")
        << QByteArray("00,05,00,01,12,34") << 0 << true << false << true
        << QByteArray("000500011234") << 8 << 0 << 0 << true;
    QTest::newRow("broadcast write coils")
        << QByteArray("00,0F,00,00,00,0A,02,FF,03") << 0 << true << false << true
        << QByteArray("000F0000000A02FF03") << 11 << 0 << 0 << true;
    QTest::newRow("broadcast write coils, byte count wrong")
        << QByteArray("00,0F,00,00,00,0A,01,FF") << 0 << true << false << false << none << 0 << 0
        << 0 << true;
    // The trailing EE beyond the declared block is dropped.
    QTest::newRow("broadcast 6A") << QByteArray("00,6A,00,00,00,01,02,00,07,EE") << 0 << true
                                  << false << true << QByteArray("006A00000001020007") << 11 << 0
                                  << 0 << true;
    // Only 6 bytes are kept, but requestLength follows byte count 07: 3 + 7 + 2 = 12. Count 6 is
    // refused.
    QTest::newRow("broadcast write file record, declared length")
        << QByteArray("00,15,07,06,00,04") << 0 << true << false << true
        << QByteArray("001507060004") << 12 << 0 << 0 << true;
    QTest::newRow("broadcast write file byte count 6")
        << QByteArray("00,15,06,06,00,04") << 0 << true << false << false << none << 0 << 0 << 0
        << true;
    // Unlike unicast, a broadcast code without a rule is refused.
    QTest::newRow("broadcast code without a rule")
        << QByteArray("00,41,00,00") << 0 << true << false << false << none << 0 << 0 << 0 << true;
    // With the flag already true, a read is refused, and an accepted write from address 01 expects
    // no answer.
    QTest::newRow("flag already set: read refused")
        << read10 << 0 << true << true << false << none << 0 << 0 << 0 << true;
    QTest::newRow("flag already set: write sent without answer")
        << QByteArray("01,06,00,01,00,02") << 0 << true << true << true
        << QByteArray("010600010002") << 8 << 0 << 0 << true;
    QTest::newRow("text of 4200 characters")
        << "01,03,00,00,00,01" + repeated(",AA", 1400) << 0 << true << false << true
        << QByteArray("010300000001") << 8 << 7 << 5 << false;
    // No rule limits the length here: all 2 + 1400 bytes are kept, for a request of 1402 + 2 =
    // 1404.
    QTest::newRow("4200 characters, no rule: all sent")
        << "01,41" + repeated(",AA", 1400) << 0 << true << false << true
        << "0141" + repeated("AA", 1400) << 1404 << 5 << 5 << false;
}

void TestProtocol::parseGB()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QFETCH(bool, endCheck);
    QFETCH(bool, flagBefore);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(int, requestLength);
    QFETCH(int, responseLength);
    QFETCH(int, exceptionLength);
    QFETCH(bool, flagAfter);

    ParsedQuery out;
    bool flag = flagBefore;
    QCOMPARE(ParseQueryGB(text, settingsFor(mode, endCheck), flag, out), ok);
    // The flag is compared before the early return, so refused rows check it too.
    QCOMPARE(flag, flagAfter);
    if (!ok)
        return;
    QCOMPARE(out.bytes.toHex().toUpper(), bytes);
    QCOMPARE(out.requestLength, requestLength);
    QCOMPARE(out.responseLength, responseLength);
    QCOMPARE(out.exceptionLength, exceptionLength);
}

void TestProtocol::parseFailureValues()
{
    // A successful parse first, so that the failure visibly overwrites every length.
    ParsedQuery out;
    bool flag = false;
    // The earlier parse leaves lengths such as 8 and 25, which setParseFailure must replace.
    QVERIFY(ParseQueryGB("01,03,00,00,00,0A", settingsFor(tmRtu), flag, out));
    setParseFailure(out);
    // requestLength 1 matches the one byte of nullQuery.
    QCOMPARE(out.requestLength, 1);
    QCOMPARE(out.responseLength, 0);
    QCOMPARE(out.exceptionLength, 0);
    QCOMPARE(nullQuery(), QByteArray(1, '\0'));
}

// ---- Framing -----------------------------------------------------------------------------

void TestProtocol::frameOfText_data()
{
    // The rows use asciiOutput 1 for upper case and 0 for lower case; 5 keeps upper case. Mode 2
    // is framed as RTU.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("asciiOutput");
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("frame");

    const int gb = pvGB19582_2008;
    const int old = pvOldFormat;
    // Crc16 gives 0x840A for these bytes, and it is appended as 84 then 0A.
    QTest::newRow("RTU read one register") << QByteArray("01,03,00,00,00,01") << 0 << 1 << gb
                                           << QByteArray::fromHex("010300000001840A");
    QTest::newRow("RTU read ten registers") << QByteArray("01,03,00,00,00,0A") << 0 << 1 << gb
                                            << QByteArray::fromHex("01030000000AC5CD");
    QTest::newRow("RTU, old rules") << QByteArray("01,03,00,00,00,0A") << 0 << 1 << old
                                    << QByteArray::fromHex("01030000000AC5CD");
    QTest::newRow("RTU, mode 2") << QByteArray("01,03,00,00,00,01") << 2 << 1 << gb
                                 << QByteArray::fromHex("010300000001840A");
    QTest::newRow("RTU broadcast") << QByteArray("00,10,00,00,00,01,02,00,07") << 0 << 1 << gb
                                   << QByteArray::fromHex("001000000001020007EA02");
    // The LRC is taken over the hex characters, not the byte values: lrc8 gives BB for
    // "010300000001", while the byte values give FB.
    QTest::newRow("ASCII upper") << QByteArray("01,03,00,00,00,01") << 1 << 1 << gb
                                 << QByteArray(":010300000001BB\r\n");
    QTest::newRow("ASCII upper, letters")
        << QByteArray("01,03,00,00,00,0A") << 1 << 1 << gb << QByteArray(":01030000000AAB\r\n");
    // Lower-casing the 'A' of 0A raises the character sum by 0x20, so the LRC falls from AB to 8B.
    QTest::newRow("ASCII lower") << QByteArray("01,03,00,00,00,0A") << 1 << 0 << gb
                                 << QByteArray(":01030000000a8b\r\n");
    QTest::newRow("ASCII output 5 keeps upper")
        << QByteArray("01,03,00,00,00,0A") << 1 << 5 << gb << QByteArray(":01030000000AAB\r\n");
    QTest::newRow("ASCII broadcast") << QByteArray("00,10,00,00,00,01,02,00,07") << 1 << 1 << gb
                                     << QByteArray(":00100000000102000795\r\n");
    // The free text is raw in both modes and follows the case setting. Five letters lowered add 5
    // × 0x20 = 0xA0 to the sum, turning LRC 3A into 9A.
    QTest::newRow("free text RTU") << QByteArray("01,29,00,10,00,05,HELLO") << 0 << 1 << old
                                   << QByteArray::fromHex("01290010000548454C4C4F93E5");
    QTest::newRow("free text ASCII upper") << QByteArray("01,29,00,10,00,05,HELLO") << 1 << 1 << old
                                           << QByteArray(":012900100005HELLO3A\r\n");
    QTest::newRow("free text ASCII lower") << QByteArray("01,29,00,10,00,05,HELLO") << 1 << 0 << old
                                           << QByteArray(":012900100005hello9a\r\n");
    // A refused text sends the single zero byte under either parser.
    QTest::newRow("text that does not parse")
        << QByteArray("01,0G,00,00,00,01") << 0 << 1 << gb << QByteArray(1, '\0');
    QTest::newRow("ASCII, text that does not parse")
        << QByteArray("01,03,00,00,00,00") << 1 << 1 << old << QByteArray(1, '\0');
}

void TestProtocol::frameOfText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QFETCH(int, asciiOutput);
    QFETCH(int, version);
    QFETCH(QByteArray, frame);

    ParsedQuery parsed;
    const QByteArray sent = lineFrame(text, settingsFor(mode, true, asciiOutput, version), parsed);
    QCOMPARE(sent, frame);
    // The parser's request length is the length of what goes on the line.
    QCOMPARE(parsed.requestLength, int(sent.size()));
}

void TestProtocol::frameRequestBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("frame");

    // Under GB rules, bytes holding free text are framed as hex in full: 1 + 22 + 2 + 2 = 27.
    const QByteArray freeText = QByteArray::fromHex("012900100005") + "HELLO";
    QTest::newRow("0x29 bytes under GB rules are all hex")
        << freeText << 1 << int(pvGB19582_2008) << QByteArray(":01290010000548454C4C4F71\r\n");
    QTest::newRow("0x29 shorter than six bytes, old rules")
        << QByteArray::fromHex("0129") << 1 << int(pvOldFormat) << QByteArray(":012934\r\n");
    // Empty input gives the CRC start value FFFF, or ":" + LRC 00 + CR LF in ASCII.
    QTest::newRow("empty RTU") << QByteArray() << 0 << int(pvGB19582_2008)
                               << QByteArray::fromHex("FFFF");
    QTest::newRow("empty ASCII") << QByteArray() << 1 << int(pvGB19582_2008)
                                 << QByteArray(":00\r\n");
}

void TestProtocol::frameRequestBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, mode);
    QFETCH(int, version);
    QFETCH(QByteArray, frame);

    QCOMPARE(frameRequest(bytes, settingsFor(mode, true, amUpperCase, version)), frame);
}

// ---- Checksums and register words --------------------------------------------------------

void TestProtocol::crc16_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");

    const QByteArray read1 = QByteArray::fromHex("010300000001");
    // The check string's standard CRC-16/MODBUS value 0x4B37 appears here as 0x374B, with its
    // bytes exchanged. Length 0 and negative lengths give 0xFFFF without reading the data.
    QTest::newRow("published frame 01 03 00 00 00 01 84 0A") << read1 << 6 << 0x840A;
    QTest::newRow("check string 123456789") << QByteArray("123456789") << 9 << 0x374B;
    QTest::newRow("length 0") << read1 << 0 << 0xFFFF;
    QTest::newRow("negative length") << read1 << -3 << 0xFFFF;
    // -1 marks rows whose expected value comes from referenceCrc over the first length bytes.
    QTest::newRow("prefix only") << read1 << 2 << -1; // -1: compare with the reference

    // A fixed seed keeps the random rows, and their names, the same on every run.
    QRandomGenerator random(20240611);
    for (int length : {1, 2, 7, 64, 255, 4096}) {
        // Qt::Uninitialized is harmless because every byte is written in the next loop.
        QByteArray data(length, Qt::Uninitialized);
        for (char &c : data)
            c = char(random.bounded(256));
        QTest::newRow(qPrintable(QStringLiteral("random %1 bytes").arg(length)))
            << data << length << -1;
    }
}

void TestProtocol::crc16()
{
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(int, expected);

    if (expected < 0) {
        // The standard value with its two bytes exchanged: high byte first on the wire.
        const int standard = referenceCrc(data.left(length));
        // Exchanges the two bytes, for example 0x4B37 becomes 0x374B.
        expected = ((standard & 0xFF) << 8) | (standard >> 8);
    }
    QCOMPARE(Crc16(reinterpret_cast<const uint8_t *>(data.constData()), length), expected);
}

void TestProtocol::crc16OfFrameIsZero()
{
    // A frame with its CRC appended has a zero remainder: the receiver's check.
    ParsedQuery parsed;
    bool flag = false;
    // The text is a write-registers request to address 11 with byte count 04 and four data bytes.
    QVERIFY(ParseQueryGB("11,10,00,01,00,02,04,00,0A,01,02", settingsFor(tmRtu), flag, parsed));
    // Crc16's result is sent high byte first, so the standard low byte leads on the wire; the full
    // frame then leaves remainder 0.
    QCOMPARE(crcOf(frameRequest(parsed.bytes, settingsFor(tmRtu))), 0);
}

void TestProtocol::lrc8_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");

    // LRC is the negated byte sum modulo 256. For "abc", 0x61 + 0x62 + 0x63 = 0x126 → 0x26 → 0xDA.
    QTest::newRow("abc") << QByteArray("abc") << 3 << 0xDA;
    QTest::newRow("characters of 010300000001") << QByteArray("010300000001") << 12 << 0xBB;
    QTest::newRow("byte values 01 03 00 00 00 01")
        << QByteArray::fromHex("010300000001") << 6 << 0xFB;
    // FFFF sums to 0x1FE, kept as 0xFE, giving 0x02. 8080 sums to 0x100, kept as 0, giving 0.
    QTest::newRow("sum carries dropped") << QByteArray::fromHex("FFFF") << 2 << 0x02;
    QTest::newRow("sum 0") << QByteArray::fromHex("8080") << 2 << 0x00;
    // Zero and negative lengths give 0.
    QTest::newRow("length 0") << QByteArray("abc") << 0 << 0;
    QTest::newRow("negative length") << QByteArray("abc") << -1 << 0;
}

void TestProtocol::lrc8()
{
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(int, expected);

    QCOMPARE(Lrc8(reinterpret_cast<const uint8_t *>(data.constData()), length), expected);
}

void TestProtocol::registerWords()
{
    const uint16_t words[2] = {1, 2};
    // {1, 2} read high word first is 0x00010002 = 65538; the other order is 0x00020001 = 131073.
    QCOMPARE(modToLong(words, true), 65538);
    QCOMPARE(modToLong(words, false), 131073);

    const uint16_t negative[2] = {0xFFFF, 0xFFFE};
    // 0xFFFFFFFE as a signed 32-bit value is -2.
    QCOMPARE(modToLong(negative, true), -2);

    // 0x3F800000 is 1.0 and 0xC0200000 is -2.5 in IEEE single precision, with the word order
    // following the flag.
    const uint16_t one[2] = {0x3F80, 0x0000};
    QCOMPARE(modToFloat(one, true), 1.0f);
    const uint16_t oneSwapped[2] = {0x0000, 0x3F80};
    QCOMPARE(modToFloat(oneSwapped, false), 1.0f);
    const uint16_t minusTwoAndHalf[2] = {0xC020, 0x0000};
    QCOMPARE(modToFloat(minusTwoAndHalf, true), -2.5f);

    const uint32_t value = 0x12345678;
    // modHi and modLo split a 32-bit value into its high and low 16-bit words.
    QCOMPARE(modHi(&value), uint16_t(0x1234));
    QCOMPARE(modLo(&value), uint16_t(0x5678));
}

// ---- Robustness --------------------------------------------------------------------------

// Random texts and byte strings through both parsers and both modes; a sanitizer build turns
// any read outside a buffer into a failure. The checks hold for every accepted text.
void TestProtocol::arbitraryInputStaysInBounds()
{
    // The alphabet mixes hex digits, separators, non-hex letters and an embedded zero byte. sizeof
    // − 1 drops only the terminating null, so that embedded zero can be drawn.
    static const char alphabet[] = "0123456789ABCDEFabcdef,,,,  ;GZ\x00\xFF";
    // The prefixes steer texts into particular codes, broadcast, and the file-record walks.
    static const char *const prefixes[] = {"01,",    "00,",    "01,29,", "01,14,", "01,15,",
                                           "00,15,", "01,0F,", "01,10,", "01,C4",  ""};
    QRandomGenerator random(4711);
    for (int round = 0; round < 20000; ++round) {
        // Every hundredth round draws up to 5999 characters; the others draw fewer than 80.
        const int length = round % 100 == 0 ? int(random.bounded(6000)) : int(random.bounded(80));
        QByteArray text = prefixes[random.bounded(int(std::size(prefixes)))];
        for (int i = 0; i < length; ++i) {
            // One character in eight is any byte value at all.
            text += random.bounded(8) == 0 ? char(random.bounded(256))
                                           : alphabet[random.bounded(int(sizeof alphabet - 1))];
        }
        for (int mode : {int(tmRtu), int(tmAscii)}) {
            // End check is on in even rounds and lower case is used every third round. The version
            // is 0 every fifth round and 1 otherwise.
            const FramingSettings settings =
                settingsFor(mode, round % 2 == 0, round % 3 == 0 ? amLowerCase : amUpperCase,
                            round % 5 == 0 ? 0 : 1);
            ParsedQuery out;
            bool flag = false;
            const bool ok = settings.oldRules() ? ParseQueryOld(text, settings, out)
                                                : ParseQueryGB(text, settings, flag, out);
            // The bytes are framed even after a refused parse, so framing is checked on whatever
            // the parser left.
            const QByteArray frame = frameRequest(out.bytes, settings);
            if (mode == tmRtu)
                QCOMPARE(crcOf(frame), 0);
            else
                QVERIFY(frame.startsWith(':') && frame.endsWith("\r\n"));
            if (ok) {
                QVERIFY(out.bytes.size() >= 2);
                // An accepted request on the line is always longer than its kept bytes, because a
                // checksum at least is added.
                QVERIFY(out.requestLength > int(out.bytes.size()));
                QVERIFY(out.responseLength >= 0 && out.exceptionLength >= 0);
            }
        }
    }
    // A text that is one long run of pairs, and raw bytes framed directly.
    const QByteArray longText = repeated("FF,", 5000);
    ParsedQuery out;
    bool flag = false;
    QVERIFY(!ParseQueryOld(longText, settingsFor(tmRtu), out));
    // Under GB rules, code FF is kept whole: 1 + 2 × 5000 + 2 + 2 = 10005 in ASCII.
    QVERIFY(ParseQueryGB(longText, settingsFor(tmAscii), flag, out));
    QCOMPARE(out.requestLength, 2 * 5000 + 5);
    // The expression computes the negated sum of 5000 'A' characters modulo 256, which is the same
    // value Lrc8 must give.
    QCOMPARE(lrcOf(QByteArray(5000, 'A')), int(uint8_t(-5000 * 'A')));
}

// No application object is created. The moc include is needed because TestProtocol is declared
// with Q_OBJECT in this .cpp.
QTEST_APPLESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
