// The simulated meter, driven as the tests drive it: through MeterSimProcess and a serial
// port on its pty, with requests framed by hand.

#include "metersimrig.h"
#include "patience.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads holding register 0x10 from slave 1. probeArgs sets it to 7, so probeAnswer is address 01,
// function 03, two bytes, value 0007, then the CRC: 7 bytes in all.
const QByteArray probe = hex("010300100001");
const QByteArray probeAnswer = withCrc(hex("0103020007"));
const QStringList probeArgs = {"--set", "hr:0x10=7"};

} // namespace

// Each test builds its own Rig and so its own simulator process, so no state carries from one test
// to the next.
class tst_MeterSim : public QObject
{
    Q_OBJECT

private slots:
    void crcOfTheTest();
    void answers_data();
    void answers();
    void writesChangeTheMap_data();
    void writesChangeTheMap();
    void timeOfUseBlocks_data();
    void timeOfUseBlocks();
    void foreignAddressIsLoggedNotAnswered();
    void slavesKeepTheirOwnMaps();
    void faults_data();
    void faults();
    void faultCountRunsOut();
    void commandLineFaultHitsEveryAnswer();
    void identification_data();
    void identification();
    void mapFile();
    void garbageBeforeRequest();
    void wireTime_data();
    void wireTime();
    void pacedAnswerArrivesWhole_data();
    void pacedAnswerArrivesWhole();
    void controlCommands_data();
    void controlCommands();
    void quitEndsTheSimulator();
    void sigtermEndsAnAnswerInWaiting();
    void logFile();
    void eventLogBlocks();
    void dataLogStatus();
    void dataLogWindows_data();
    void dataLogWindows();
    void dataLogClear();
};

void tst_MeterSim::crcOfTheTest()
{
    // Pins withCrc to a known frame, so every expected answer below rests on a checked CRC. The
    // low byte comes first: C5, then CD.
    QCOMPARE(withCrc(hex("01030000000A")), hex("01030000000AC5CD"));
}

void tst_MeterSim::answers_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer"); // without CRC

    // Only registers 0x10 and 0x11 and coil 3 exist. Everything else is unknown unless --lenient
    // is given.
    const QStringList map = {"--set",          "hr:0x10=0x1234", "--set",
                             "hr:0x11=0x5678", "--set",          "coil:3=1"};
    QTest::newRow("read registers") << map << hex("010300100002") << hex("01030412345678");
    // Function 04 reads the same map as 03: 0x11 answers 5678.
    QTest::newRow("input registers are the same")
        << map << hex("010400110001") << hex("0104025678");
    QTest::newRow("read coil") << map << hex("010100030001") << hex("01010101");
    // An exception answer sets the function's top bit, so 03 becomes 83, with code 02 for an
    // address outside the map.
    QTest::newRow("unknown register") << map << hex("010300120001") << hex("018302");
    // One unknown register fails the whole read: 0x11 exists, 0x12 does not.
    QTest::newRow("partly unknown") << map << hex("010300110002") << hex("018302");
    QTest::newRow("unknown coil") << map << hex("010100040001") << hex("018102");
    // Absent registers read as zero instead of failing.
    QTest::newRow("lenient reads zero")
        << QStringList{"--lenient"} << hex("010312340002") << hex("01030400000000");
    // A count of zero is refused with code 03.
    QTest::newRow("count zero") << map << hex("010300100000") << hex("018303");
    // The request is only address and function. Function 41 gets code 01 and an answer of C1,
    // which is 0x41 with the top bit set.
    QTest::newRow("function without a length rule") << map << hex("0141") << hex("01C101");
}

void tst_MeterSim::answers()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    Rig rig;
    QVERIFY(rig.open(args));
    // Waits for the answer's length plus its two CRC bytes, then compares the whole frame.
    QCOMPARE(rig.exchange(request, answer.size() + 2), withCrc(answer));
    // The simulator logged exactly this request, CRC included, in the same spaced upper-case hex
    // as hexBytes.
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim.requests(), QStringList{requestText(withCrc(request))},
                              patience::eventMs);
}

void tst_MeterSim::writesChangeTheMap_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QString>("value");

    // get answers in decimal: 0x1234 reads back as 4660.
    QTest::newRow("06") << hex("010600101234") << hex("010600101234") << "get hr 0x10"
                        << "VALUE 4660";
    // Function 10 writes two words, 7 and 8, from 0x10. Its answer echoes the start and the count,
    // and decimal 16 names the same register.
    QTest::newRow("10") << hex("0110001000020400070008") << hex("011000100002") << "get hr 16 2"
                        << "VALUE 7 8";
    // FF00 switches coil 3 on.
    QTest::newRow("05") << hex("01050003FF00") << hex("01050003FF00") << "get coil 3"
                        << "VALUE 1";
    QTest::newRow("0F") << hex("010F000300010101") << hex("010F00030001") << "get coil 3"
                        << "VALUE 1";
    // A write to an unknown register fails with 02. get still reads 0 there, as it does for any
    // absent register.
    QTest::newRow("unknown register stays") << hex("010600990001") << hex("018602") << "get hr 0x99"
                                            << "VALUE 0";
}

void tst_MeterSim::writesChangeTheMap()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QString, get);
    QFETCH(QString, value);
    Rig rig;
    // Every row starts from the same map, in which both registers and coil 3 exist and read 0.
    QVERIFY(rig.open({"--set", "hr:0x10=0", "--set", "hr:0x11=0", "--set", "coil:3=0"}));
    QCOMPARE(rig.exchange(request, answer.size() + 2), withCrc(answer));
    // Reads the map back through the control channel, so the check does not depend on another
    // Modbus read.
    QCOMPARE(rig.sim.command(get), value);
}

void tst_MeterSim::timeOfUseBlocks_data()
{
    QTest::addColumn<QStringList>("setup"); // control commands before the request
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("get");
    QTest::addColumn<QString>("value");

    // Twelve registers (0x0C) from 0x0402, so 24 data bytes (0x18) in the answer.
    const QByteArray paramsRead = hex("01030402000C");
    const QByteArray defaults = hex("0103180002000200040004003E0002000300010000000100000001");
    QTest::newRow("parameter block") << QStringList{} << paramsRead << defaults << "get hr 0x0402"
                                     << "VALUE 2";
    // set writes consecutive registers. get answers in decimal: 0x81 is 129 and 0x100 is 256.
    QTest::newRow("error words") << QStringList{"set hr 0x0400 0x81 0x100"} << hex("010304000002")
                                 << hex("01030400810100") << "get hr 0x0400 2"
                                 << "VALUE 129 256";
    QTest::newRow("dst block first words")
        << QStringList{} << hex("010303500002") << hex("01030400010001") << "get hr 0x0352"
        << "VALUE 3";
    // Three words from 0x0420: 0x0C, 0x19 and 0x03, which read back as 12, 25 and 3.
    QTest::newRow("season write") << QStringList{} << hex("01100420000306000C00190003")
                                  << hex("011004200003") << "get hr 0x0420 3"
                                  << "VALUE 12 25 3";
    // Writing 0x0A to 0x040E brings back the default words 2 2, the same as the start of the
    // parameter block, over the 9 9 set before.
    QTest::newRow("restore puts the plan back")
        << QStringList{"set hr 0x0402 9 9"} << hex("0110040E000102000A") << hex("0110040E0001")
        << "get hr 0x0402 2"
        << "VALUE 2 2";
    // Any other value, here 1, leaves the 9 in place.
    QTest::newRow("other value does not restore")
        << QStringList{"set hr 0x0402 9"} << hex("0106040E0001") << hex("0106040E0001")
        << "get hr 0x0402"
        << "VALUE 9";
    // The four sealed rows cross 0x0107 with 0x020F. Only 10 together with 1 refuses writes to
    // these blocks, with code 02, and keeps the old value. With 0 in the second register, or 11 in
    // the first, the write goes through.
    QTest::newRow("sealed with options refuses TOU")
        << QStringList{"set hr 0x0107 10", "set hr 0x020F 1"} << hex("010604020005")
        << hex("018602") << "get hr 0x0402"
        << "VALUE 2";
    QTest::newRow("sealed with options refuses DST")
        << QStringList{"set hr 0x0107 10", "set hr 0x020F 1"} << hex("010603500000")
        << hex("018602") << "get hr 0x0350"
        << "VALUE 1";
    QTest::newRow("sealed without options writes")
        << QStringList{"set hr 0x0107 10", "set hr 0x020F 0"} << hex("010603500000")
        << hex("010603500000") << "get hr 0x0350"
        << "VALUE 0";
    QTest::newRow("options without seal write")
        << QStringList{"set hr 0x0107 11", "set hr 0x020F 1"} << hex("010604020005")
        << hex("010604020005") << "get hr 0x0402"
        << "VALUE 5";
}

void tst_MeterSim::timeOfUseBlocks()
{
    QFETCH(QStringList, setup);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QString, get);
    QFETCH(QString, value);
    Rig rig;
    // Each setup command must answer OK before the request goes out.
    QVERIFY(rig.open({"--model", "7103"}));
    for (const QString &command : std::as_const(setup))
        QCOMPARE(rig.sim.command(command), QStringLiteral("OK"));
    QCOMPARE(rig.exchange(request, answer.size() + 2), withCrc(answer));
    QCOMPARE(rig.sim.command(get), value);
}

void tst_MeterSim::foreignAddressIsLoggedNotAnswered()
{
    Rig rig;
    QVERIFY(rig.open(probeArgs));
    // With no --slave given, slave 2 does not exist.
    const QByteArray foreign = hex("020300100001");
    rig.send(foreign);
    // Answers come in order: if the first request were answered, its bytes would come first.
    QCOMPARE(rig.exchange(probe, probeAnswer.size()), probeAnswer);
    // Both requests are logged, in order, and the unanswered one is marked.
    QTRY_COMPARE_WITH_TIMEOUT(
        rig.sim.requests(),
        QStringList({requestText(withCrc(foreign)) + " (foreign)", requestText(withCrc(probe))}),
        patience::eventMs);
}

void tst_MeterSim::slavesKeepTheirOwnMaps()
{
    Rig rig;
    // The --set before both slaves reaches both; --model only the slave after it.
    QVERIFY(rig.open({"--set", "hr:0x10=5", "--slave", "1", "--model", "7103", "--slave", "2"}));
    // Slave 1 carries the --model given after it and has no register 0xF001, so it answers code
    // 02.
    QCOMPARE(rig.exchange(hex("0103F0010001"), 5), withCrc(hex("018302")));
    // Slave 2, on the generic model, answers at 0xF001 with the two characters "73".
    QCOMPARE(rig.exchange(hex("0203F0010001"), 7), withCrc(hex("020302") + "73"));
    // The @2 suffix addresses slave 2 alone. Slave 1 keeps the 5 from the shared --set.
    QCOMPARE(rig.sim.command("set@2 hr 0x10 9"), QString("OK"));
    QCOMPARE(rig.sim.command("get@2 hr 0x10"), QString("VALUE 9"));
    QCOMPARE(rig.sim.command("get hr 0x10"), QString("VALUE 5"));

    // A broadcast write reaches every slave and gets no answer.
    rig.send(hex("000600100021"));
    // No answer is read for the broadcast. Slave 2 now reads 0x0021, and get shows that slave 1
    // took the value too: 33.
    QCOMPARE(rig.exchange(hex("020300100001"), 7), withCrc(hex("0203020021")));
    QCOMPARE(rig.sim.command("get hr 0x10"), QString("VALUE 33"));
}

void tst_MeterSim::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("noise");
    QTest::addColumn<QByteArray>("answer"); // after the noise; CRC included
    QTest::addColumn<bool>("crcGood");
    QTest::addColumn<int>("minMs");

    QTest::newRow("noanswer") << "fault noanswer 1" << 0 << QByteArray() << true << 0;
    QTest::newRow("badcrc") << "fault badcrc 1" << 0 << probeAnswer << false << 0;
    QTest::newRow("noise") << "fault noise:5 1" << 5 << probeAnswer << true << 0;
    // Three pieces, each 20 ms after the one before. The last leaves at least 2 × 20 = 40 ms after
    // the first.
    QTest::newRow("split") << "fault split:3 1" << 0 << probeAnswer << true << 40;
    QTest::newRow("delay") << "fault delay:150 1" << 0 << probeAnswer << true << 150;
    // The whole answer is replaced by exception 83 04.
    QTest::newRow("exception") << "fault exception:4 1" << 0 << withCrc(hex("018304")) << true << 0;
}

void tst_MeterSim::faults()
{
    QFETCH(QString, fault);
    QFETCH(int, noise);
    QFETCH(QByteArray, answer);
    QFETCH(bool, crcGood);
    QFETCH(int, minMs);
    Rig rig;
    QVERIFY(rig.open(probeArgs));
    QCOMPARE(rig.sim.command(fault), QString("OK"));

    QElapsedTimer clock;
    clock.start();
    rig.send(probe);
    // For noanswer the count is 0, so this returns at once with whatever has arrived, which must
    // be nothing. The follow-up exchange then shows that no late answer is on its way.
    const QByteArray spoilt = rig.read(noise + answer.size());
    QVERIFY(clock.elapsed() >= minMs);
    QCOMPARE(spoilt.size(), noise + answer.size());
    // The noise never contains 01, since noise() skips the slave's own address.
    QVERIFY(!spoilt.left(noise).contains('\x01'));
    const QByteArray frame = spoilt.mid(noise);
    // Everything but the CRC must match, badcrc included. Capping chopped at the size lets the
    // empty noanswer frame compare too.
    QCOMPARE(frame.chopped(qMin<qsizetype>(2, frame.size())),
             answer.chopped(qMin<qsizetype>(2, answer.size())));
    // Only badcrc's frame differs, because transmit inverts both of its CRC bytes.
    QCOMPARE(frame == answer, crcGood);

    // The fault was for one answer only; nothing else is on its way.
    QCOMPARE(rig.exchange(probe, probeAnswer.size()), probeAnswer);
    // Two REQ lines show that both requests reached the simulator.
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim.requests().size(), 2, patience::eventMs);
}

void tst_MeterSim::faultCountRunsOut()
{
    Rig rig;
    QVERIFY(rig.open(probeArgs));
    // A count of 2 spoils two answers, and the third comes back normal.
    QCOMPARE(rig.sim.command("fault exception:6 2"), QString("OK"));
    const QByteArray busy = withCrc(hex("018306"));
    QCOMPARE(rig.exchange(probe, busy.size()), busy);
    QCOMPARE(rig.exchange(probe, busy.size()), busy);
    QCOMPARE(rig.exchange(probe, probeAnswer.size()), probeAnswer);

    // Without a count, the fault still spoils the next answer, and fault none clears it.
    QCOMPARE(rig.sim.command("fault exception:6"), QString("OK"));
    QCOMPARE(rig.exchange(probe, busy.size()), busy);
    QCOMPARE(rig.sim.command("fault none"), QString("OK"));
    QCOMPARE(rig.exchange(probe, probeAnswer.size()), probeAnswer);
}

void tst_MeterSim::commandLineFaultHitsEveryAnswer()
{
    Rig rig;
    // Both exchanges carry three noise bytes before an intact answer.
    QVERIFY(rig.open(probeArgs + QStringList{"--fault", "noise:3"}));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(rig.exchange(probe, 3 + probeAnswer.size()).mid(3), probeAnswer);
}

void tst_MeterSim::identification_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("typeCode"); // characters 0, 1 and 3
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("display");

    QTest::newRow("7104 D") << QStringList{"--model", "7104", "--variant", "D"} << QByteArray("HD4")
                            << QByteArray("2.01") << 1;
    QTest::newRow("7101 defaults")
        << QStringList{"--model", "7101"} << QByteArray("HF1") << QByteArray("2.01") << 1;
    QTest::newRow("7103 English 2.10")
        << QStringList{"--model", "7103", "--version", "2.10", "--display", "0"}
        << QByteArray("HF3") << QByteArray("2.10") << 0;
}

void tst_MeterSim::identification()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, typeCode);
    QFETCH(QByteArray, version);
    QFETCH(int, display);
    Rig rig;
    QVERIFY(rig.open(args));

    // Nine registers from 0xF000 give 18 data bytes (0x12). With address, function, byte count and
    // CRC that makes 23 bytes.
    const QByteArray block = rig.exchange(hex("0103F0000009"), 23);
    QCOMPARE(block.size(), 23);
    QCOMPARE(block.left(3), hex("010312"));
    QCOMPARE(withCrc(block.chopped(2)), block);
    const QByteArray text = block.mid(3, 18);
    // The type code is characters 0, 1 and 3. The version is characters 8 to 11, and characters 12
    // to 17 must all be digits.
    QCOMPARE(QByteArray() + text[0] + text[1] + text[3], typeCode);
    QCOMPARE(text.mid(8, 4), version);
    for (char digit : text.mid(12, 6)) // release date YYMMDD
        QVERIFY(digit >= '0' && digit <= '9');

    // 0xF200 holds the display setting as the low byte of one word.
    QCOMPARE(rig.exchange(hex("0103F2000001"), 7), withCrc(hex("01030200") + char(display)));
}

void tst_MeterSim::mapFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("meter.map"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Exercises a comment line, a trailing comment, a blank line, a hexadecimal value, and several
    // values after one start: 0x20, 0x21 and 0x22 get 1, 2 and 3.
    file.write("# a test meter\nhr 0x20 1 0x2 3   # three registers\n\ncoil 5 1\n");
    file.close();

    Rig rig;
    QVERIFY(rig.open({"--map", file.fileName()}));
    QCOMPARE(rig.exchange(hex("010300200003"), 11), withCrc(hex("010306000100020003")));
    QCOMPARE(rig.exchange(hex("010100050001"), 6), withCrc(hex("01010101")));
}

void tst_MeterSim::garbageBeforeRequest()
{
    Rig rig;
    QVERIFY(rig.open(probeArgs));
    // Noise, then the start of a write that never completes, then a whole request.
    rig.port.write(hex("AABB") + hex("0110000000050A") + withCrc(probe));
    QCOMPARE(rig.read(probeAnswer.size()), probeAnswer);
    QTRY_COMPARE_WITH_TIMEOUT(rig.sim.requests(), QStringList{requestText(withCrc(probe))},
                              patience::eventMs);
}

void tst_MeterSim::wireTime_data()
{
    QTest::addColumn<QString>("framing");
    QTest::addColumn<int>("bitsPerChar");

    QTest::newRow("8N1") << "8N1" << 10;
    QTest::newRow("8E1") << "8E1" << 11;
}

void tst_MeterSim::wireTime()
{
    QFETCH(QString, framing);
    QFETCH(int, bitsPerChar);
    Rig rig;
    QVERIFY(rig.open(probeArgs + QStringList{"--baud", "1200", "--framing", framing}));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(rig.exchange(probe, probeAnswer.size()), probeAnswer);
    // Request, turnaround and answer on a 1200 baud line.
    const double chars = 8 + 3.5 + double(probeAnswer.size());
    // At 8N1, 8 + 3.5 + 7 = 18.5 characters is 185 bits, or 154 ms at 1200 baud. At 8E1, with 11
    // bits a character, it is 169 ms. The 1 ms allowance absorbs the rounding down.
    QVERIFY2(clock.elapsed() >= qint64(chars * bitsPerChar * 1000 / 1200) - 1,
             qPrintable(QString::number(clock.elapsed())));
}

void tst_MeterSim::pacedAnswerArrivesWhole_data()
{
    QTest::addColumn<QStringList>("pacing");

    // At 115200 baud 8N1 the default chunk is 16 bytes, since 12 bytes a millisecond loses to the
    // 16-byte floor.
    QTest::newRow("default chunks") << QStringList{"--baud", "115200"};
    QTest::newRow("byte by byte") << QStringList{"--baud", "115200", "--chunk", "1"};
    // 73 bytes in chunks of 7 make ten full pieces and a last one of 3.
    QTest::newRow("chunks that do not divide the answer")
        << QStringList{"--baud", "57600", "--framing", "8E1", "--chunk", "7"};
    // A chunk larger than the answer sends it all in one piece.
    QTest::newRow("chunk beyond the answer") << QStringList{"--baud", "115200", "--chunk", "1000"};
    // With split:3 the answer goes in three pieces, whatever the chunk size.
    QTest::newRow("split overrides chunks")
        << QStringList{"--baud", "115200", "--chunk", "4", "--fault", "split:3"};
}

void tst_MeterSim::pacedAnswerArrivesWhole()
{
    QFETCH(QStringList, pacing);
    Rig rig;
    QVERIFY(rig.open(pacing +
                     QStringList{"--lenient", "--set", "hr:0=0x1234", "--set", "hr:33=0xABCD"}));
    // 34 registers: a 73-byte answer, longer than any default chunk.
    const QByteArray answer =
        withCrc(hex("010344") + hex("1234") + QByteArray(64, '\0') + hex("ABCD"));
    // Twice: nothing of the first answer may be left over for the second.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(rig.exchange(hex("010300000022"), answer.size()), answer);
}

void tst_MeterSim::controlCommands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("answer");

    // get answers in decimal, and 0x10 and 16 name the same register.
    QTest::newRow("get") << "get hr 0x10"
                         << "VALUE 7";
    QTest::newRow("get unknown is zero") << "get hr 0x11 2"
                                         << "VALUE 0 0";
    QTest::newRow("get@1") << "get@1 hr 16"
                           << "VALUE 7";
    // 0xFFFF is the last register, so a second value would run past the end and is refused.
    QTest::newRow("set") << "set hr 0xFFFF 1"
                         << "OK";
    QTest::newRow("set past the end") << "set hr 0xFFFF 1 2"
                                      << "ERR";
    // A coil refuses the value 2.
    QTest::newRow("set coil 2") << "set coil 1 2"
                                << "ERR";
    // There is no slave 9.
    QTest::newRow("no such slave") << "get@9 hr 0x10"
                                   << "ERR";
    QTest::newRow("unknown fault") << "fault sparkle"
                                   << "ERR";
    QTest::newRow("fault without its argument") << "fault noise"
                                                << "ERR";
    QTest::newRow("unknown command") << "reboot"
                                     << "ERR";
    // An empty line is answered with an error, not ignored.
    QTest::newRow("empty") << ""
                           << "ERR";
}

void tst_MeterSim::controlCommands()
{
    QFETCH(QString, line);
    QFETCH(QString, answer);
    Rig rig;
    QVERIFY(rig.open(probeArgs));
    const QString got = rig.sim.command(line);
    // Errors are matched only on their "ERR " prefix, so their wording is free.
    if (answer == "ERR")
        QVERIFY2(got.startsWith("ERR "), qPrintable(got));
    else
        QCOMPARE(got, answer);
}

void tst_MeterSim::quitEndsTheSimulator()
{
    Rig rig;
    QVERIFY(rig.open({}));
    // After quit answers OK the simulator runs no more commands, so the next command gets an empty
    // answer.
    QCOMPARE(rig.sim.command("quit"), QString("OK"));
    QCOMPARE(rig.sim.command("get hr 0"), QString());
}

void tst_MeterSim::sigtermEndsAnAnswerInWaiting()
{
    // A bare QProcess, to see how the simulator ends.
    QProcess sim;
    // A delay of 60000 ms keeps the answer waiting in transmit's sleep when the terminate arrives.
    sim.start(qEnvironmentVariable("METERSIM"), probeArgs + QStringList{"--fault", "delay:60000"});
    QVERIFY(sim.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), patience::eventMs);
    const QByteArray ready = sim.readLine().trimmed();
    QVERIFY2(ready.startsWith("READY "), ready.constData());
    // The pty path follows the six characters of "READY ".
    QSerialPort port(QString::fromLocal8Bit(ready.mid(6)));
    QVERIFY(port.open(QIODevice::ReadWrite));
    port.write(withCrc(probe));
    QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(),
                             patience::eventMs); // the REQ line: the answer waits

    // On Unix this sends SIGTERM. The stop handler ends the sleep, so the simulator leaves its
    // loop and exits with 0 rather than being killed by the signal.
    sim.terminate();
    QVERIFY(sim.waitForFinished(patience::eventMs));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
}

void tst_MeterSim::logFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("requests.log");
    Rig rig;
    QVERIFY(rig.open(probeArgs + QStringList{"--log", path}));
    QCOMPARE(rig.exchange(probe, probeAnswer.size()), probeAnswer);
    rig.sim.stop();
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log holds only the REQ line, not READY or control answers, because only REQ lines are
    // written with logging on.
    QCOMPARE(log.readAll(), "REQ " + requestText(withCrc(probe)).toLatin1() + "\n");
}

namespace {

// A function-10 write of four words at 0x2600: the log number as the high byte of the first word,
// the start record big-endian over the next two words, then 0D 00. For log 1 and start 951 the
// data is 01 00 00 00 03 B7 0D 00.
QByteArray windowRequest(int log, quint32 start)
{
    QByteArray pdu = hex("0110260000040800");
    pdu.insert(7, char(log));
    for (int shift : {24, 16, 8, 0})
        pdu.append(char((start >> shift) & 0xFF));
    pdu.append(char(13)).append(char(0));
    return pdu;
}

} // namespace

void tst_MeterSim::eventLogBlocks()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7103"}));
    // Program events: total, then stamp and code of each record.
    QCOMPARE(readWords(rig, 0x1A00, 14),
             (QList<quint16>{0, 23, 0x1003, 0x0F0E, 0x2D07, 9, 0x1003, 0x0209, 0x0000, 103, 0x1002,
                             0x1C11, 0x1E0C, 1}));
    // Only the size of this block is checked.
    QCOMPARE(readWords(rig, 0x1C00, 20).size(), 20);
    QCOMPARE(readWords(rig, 0x1E00, 11).mid(0, 5), (QList<quint16>{0, 1, 0x1001, 0x0100, 0}));
}

void tst_MeterSim::dataLogStatus()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7104"}));
    // Log 2's words start 16 words in, and log 3's start 32 words in.
    const QList<quint16> status = readWords(rig, 0x2500, 48);
    QCOMPARE(status.size(), 48);
    // Log 1: 30 sectors of three registers each, records 1 to 1000 every 15 minutes.
    QCOMPARE(status.mid(0, 16), (QList<quint16>{1, 10082, 0, 1000, 13, 0, 1000, 0, 1, 0x1003,
                                                0x0B09, 0x2D00, 0x1003, 0x0100, 0x0000, 0}));
    // Log 2 holds 1001 to 1200, log 3 nothing.
    QCOMPARE(status.mid(16 + 2, 7), (QList<quint16>{0, 200, 13, 0, 1200, 0, 1001}));
    QCOMPARE(status.mid(32 + 2, 7), (QList<quint16>{0, 0, 40, 0, 0, 0, 0}));
    // Log 1 filled anew from the simulator-only registers.
    QCOMPARE(rig.sim.command("set hr 0xEF00 0 64000"), QStringLiteral("OK"));
    QCOMPARE(readWords(rig, 0x2500, 48).mid(2, 7), (QList<quint16>{0, 64000, 13, 0, 64000, 0, 1}));
}

void tst_MeterSim::dataLogWindows_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("log");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("reads");             // window reads after the request
    QTest::addColumn<QList<quint16>>("header"); // words 0 to 3 of the last window read

    // header is the log number in the high byte of word 0, the start record as two words, then a
    // status word.
    QTest::newRow("full window") << QStringList() << 1 << 951 << 1
                                 << QList<quint16>{0x0100, 0, 951, 0x0D0D};
    // Each further read moves the window on by 13 records, so three reads from 951 end at 951 + 2
    // × 13 = 977.
    QTest::newRow("pointer moves on")
        << QStringList() << 1 << 951 << 3 << QList<quint16>{0x0100, 0, 977, 0x0D0D};
    QTest::newRow("last record") << QStringList() << 1 << 1000 << 1
                                 << QList<quint16>{0x0100, 0, 1000, 0x0D01};
    QTest::newRow("no more records")
        << QStringList() << 1 << 1001 << 1 << QList<quint16>{0x0100, 0, 1001, 0x0D00};
    QTest::newRow("outside the log")
        << QStringList() << 2 << 5 << 1 << QList<quint16>{0x0200, 0, 5, 0x0DFD};
    // The simulator-only registers from 0xEF10 set up the anomalies the row names describe: here
    // record 960.
    QTest::newRow("unreadable record") << QStringList{"set hr 0xEF10 0 960"} << 1 << 960 << 1
                                       << QList<quint16>{0x0100, 0, 960, 0x0DFF};
    QTest::newRow("window ends before an unreadable record")
        << QStringList{"set hr 0xEF10 0 960"} << 1 << 951 << 1
        << QList<quint16>{0x0100, 0, 951, 0x0D09};
    QTest::newRow("out of step once") << QStringList{"set hr 0xEF12 1"} << 1 << 951 << 1
                                      << QList<quint16>{0x0100, 0, 952, 0x0D0D};
    QTest::newRow("another log's number") << QStringList{"set hr 0xEF12 2"} << 1 << 951 << 1
                                          << QList<quint16>{0x0200, 0, 951, 0x0D0D};
    QTest::newRow("more records than fit") << QStringList{"set hr 0xEF12 3"} << 1 << 951 << 1
                                           << QList<quint16>{0x0100, 0, 951, 0x0D0E};
    // After the one-off shift to 952, the second read shows 964, which is 13 on from 951 and not
    // from 952.
    QTest::newRow("anomaly only once") << QStringList{"set hr 0xEF12 1"} << 1 << 951 << 2
                                       << QList<quint16>{0x0100, 0, 964, 0x0D0D};
}

void tst_MeterSim::dataLogWindows()
{
    QFETCH(QStringList, commands);
    QFETCH(int, log);
    QFETCH(int, start);
    QFETCH(int, reads);
    QFETCH(QList<quint16>, header);

    Rig rig;
    QVERIFY(rig.open({"--model", "7104"}));
    for (const QString &command : commands)
        QCOMPARE(rig.sim.command(command), QStringLiteral("OK"));
    // The answer to a window request echoes start 0x2600 and count 4.
    QCOMPARE(rig.exchange(windowRequest(log, quint32(start)), 8), withCrc(hex("011026000004")));
    QList<quint16> window;
    for (int i = 0; i < reads; ++i)
        window = readWords(rig, 0x2600, 124);
    QCOMPARE(window.size(), 124);
    QCOMPARE(window.mid(0, 4), header);
    // Record contents are checked only in the rows where the window starts at 951 with status
    // 0x0D0D.
    if (header.at(3) == 0x0D0D && header.at(2) == 951) {
        // Record 951 of log 1: 2016-03-10 21:30:00, 50.00 Hz, current, energy 951 x 25.
        QCOMPARE(window.mid(4, 3), (QList<quint16>{0x1003, 0x0A15, 0x1E00}));
        // 951 × 25 = 23775, in the low word, with a zero high word.
        QCOMPARE(window.mid(11, 2), (QList<quint16>{0, 23775}));
        QCOMPARE(window.mid(13, 3), (QList<quint16>{0x1003, 0x0A15, 0x2D00}));
    }
}

void tst_MeterSim::dataLogClear()
{
    Rig rig;
    QVERIFY(rig.open({"--model", "7104"}));
    // Erasing for 300 ms: the state word says so and a window answers 254. Only answers that
    // came back within the erasure must show it: a machine too busy for that tries again with
    // an erasure twice as long.
    quint16 state = 0;
    int window = 0;
    // Tries 3, 6, 12 and more tenths. After a slow try at 384 tenths, the next try, at 768, fails
    // the check.
    for (int tenths = 3;; tenths *= 2) {
        QCOMPARE(rig.sim.command(QStringLiteral("set hr 0xEF13 %1").arg(tenths)),
                 QStringLiteral("OK"));
        QElapsedTimer clock;
        clock.start();
        // Writes 1 to 0x2003, which starts the erasure.
        QCOMPARE(rig.exchange(hex("011020030001020001"), 8), withCrc(hex("011020030001")));
        // Word 15 of the status block is the state word. value gives 0 if the read failed.
        state = readWords(rig, 0x2500, 48).value(15);
        rig.exchange(windowRequest(1, 1), 8);
        // The low byte of the window's status word. 254 is 0xFE, the same as the state.
        window = readWords(rig, 0x2600, 124).value(3) & 0xFF;
        // A try counts only if everything fitted within its erasure time.
        if (clock.elapsed() < 100 * tenths)
            break;
        QVERIFY2(tenths < 500, "every try took longer than its erasure");
    }
    QCOMPARE(state, quint16(0xFE));
    QCOMPARE(window, 254);
    // The erasure ends on its own, and the state word returns to 0.
    QTRY_COMPARE_WITH_TIMEOUT(readWords(rig, 0x2500, 48).at(15), quint16(0), patience::eventMs);
    // Log 1 is left with no records.
    QCOMPARE(readWords(rig, 0x2500, 48).mid(2, 2), (QList<quint16>{0, 0}));
    // The other logs keep their records.
    QCOMPARE(readWords(rig, 0x2500, 48).mid(18, 2), (QList<quint16>{0, 200}));
}

QTEST_GUILESS_MAIN(tst_MeterSim)
#include "tst_metersim.moc"
