// The library through its exports only, loaded by bare name as the utilities load it; the
// line is a pseudo-terminal whose far end the test drives byte by byte.
#include "patience.h"
#include "ptypeer.h"
#include "rtulinkapi.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <thread>

namespace {

QByteArray withCrc(RtulinkApi &api, QByteArray frame)
{
    const int crc =
        api.GetCRC16(reinterpret_cast<const uint8_t *>(frame.constData()), int32_t(frame.size()));
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

} // namespace

class TestExports : public QObject
{
    Q_OBJECT
    RtulinkApi api;

    // A master on a fresh pty, with its callbacks logged.
    struct Master
    {
        RtulinkApi &api;
        PtyPeer peer;
        CallbackLog events;
        RtuHandle h;
        explicit Master(RtulinkApi &a, int interval = 20) : api(a), h(a.CreateObject())
        {
            qputenv("RTULINK_COM5", peer.path.toLocal8Bit());
            events.attach(api, h);
            api.SetPortNum(h, 5);
            api.SetBaudrate(h, 19200);
            api.SetQueryInterval(h, interval);
            api.SetQueryTimeout(h, 300);
        }
        ~Master()
        {
            joinWriter();
            CallbackLog::detach(h);
            api.DestroyObject(h);
        }
        // For an exchange the test answers: a time-out that a loaded machine does not reach
        // before the test's own answer goes out.
        void answeredInTime() { api.SetQueryTimeout(h, 5000); }
        // Answers the next request once it has arrived.
        bool answer(const QList<QByteArray> &blocks, int expectedRequest = 8)
        {
            if (!QTest::qWaitFor([&] { return peer.received.size() >= expectedRequest; },
                                 patience::eventMs))
                return false;
            peer.received.clear();
            for (qsizetype i = 0; i < blocks.size(); ++i) {
                peer.send(blocks[i]);
                if (i + 1 < blocks.size() && !readAlone(int(blocks[i].size())))
                    return false;
            }
            return true;
        }
        // Each block its own read: the library (on this thread) reads the block once it is on
        // the line, and the line then stays quiet for longer than the pause that ends a block
        // (5 ms); a slower machine only makes the pause longer.
        bool readAlone(int size)
        {
            QDeadlineTimer deadline(patience::eventMs);
            while (peer.unread() < size && !deadline.hasExpired())
                QThread::usleep(200); // on the line, not yet read: nothing here reads it
            if (!QTest::qWaitFor([&] { return peer.unread() == 0; }, patience::eventMs))
                return false;
            QTest::qWait(15);
            return true;
        }
        // Answers the next request from another thread, in parts `pauseMs` apart, while this
        // thread's event loop runs on.
        bool answerInParts(const QList<QByteArray> &parts, int pauseMs, int expectedRequest = 8)
        {
            if (!QTest::qWaitFor([&] { return peer.received.size() >= expectedRequest; },
                                 patience::eventMs))
                return false;
            peer.received.clear();
            writer = std::thread([this, parts, pauseMs] {
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    if (i > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                    peer.send(parts[i]);
                }
            });
            return true;
        }
        void joinWriter()
        {
            if (writer.joinable())
                writer.join();
        }
        std::thread writer;
    };

private slots:
    void initTestCase();
    void newObjectDefaults_data();
    void newObjectDefaults();
    void unknownHandlesDoNothing_data();
    void unknownHandlesDoNothing();
    void settersStoreWhatTheyMay_data();
    void settersStoreWhatTheyMay();
    void lengthsThroughExports();
    void helpers();
    void openMissingDevice();
    void sendDataRefusesEmpty();
    void callbackOrderOfOneExchange();
    void exceptionAnswer();
    void partsTwoMillisecondsApartAreOneBlock();
    void protocolOffAnswerIsTheWholeBlock();
    void stopQueryFinishesAfterExchange();
    void pauseQueryEndsWithoutFinish();
    void terminateQueryEndsAtOnce();
    void ignoreNullQuerySendsNothing();
    void oversizedQueryLengthIsNotTrusted();
    void destroyInsideCallback();
    void deviceVanishesWhilePolling();
    void callsFromAnotherThreadAreRefused();
};

void TestExports::initTestCase()
{
    QVERIFY2(api.load(), qPrintable(api.library.errorString() + api.missing.join(' ')));
    QVERIFY(api.library.fileName().contains("Rtulink"));
}

void TestExports::newObjectDefaults_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("PortNum") << "PortNum" << 0LL;
    QTest::newRow("Baudrate") << "Baudrate" << 9600LL;
    QTest::newRow("DataBits") << "DataBits" << 8LL;
    QTest::newRow("Parity") << "Parity" << 2LL;
    QTest::newRow("StopBits") << "StopBits" << 0LL;
    QTest::newRow("RtsCtsFlow") << "RtsCtsFlow" << 0LL;
    QTest::newRow("ProtocolEnabled") << "ProtocolEnabled" << -1LL;
    QTest::newRow("BroadcastFlag") << "BroadcastFlag" << 0LL;
    QTest::newRow("EndCheck") << "EndCheck" << -1LL;
    QTest::newRow("IgnoreNullQuery") << "IgnoreNullQuery" << 0LL;
    QTest::newRow("Mode") << "Mode" << 0LL;
    QTest::newRow("AsciiOutput") << "AsciiOutput" << 1LL;
    QTest::newRow("ProtocolVersion") << "ProtocolVersion" << 1LL;
    QTest::newRow("QueryInterval") << "QueryInterval" << 1000LL;
    QTest::newRow("QueryTimeout") << "QueryTimeout" << 3000LL;
    QTest::newRow("FrameInterval") << "FrameInterval" << 0LL;
    QTest::newRow("PreviewTimeout") << "PreviewTimeout" << 0LL;
    QTest::newRow("ResponseResult") << "ResponseResult" << 0LL;
    QTest::newRow("ExceptionCode") << "ExceptionCode" << 0LL;
    QTest::newRow("PortOpen") << "PortOpen" << 0LL;
    QTest::newRow("QueryPort") << "QueryPort" << 0LL;
}

void TestExports::newObjectDefaults()
{
    QFETCH(QString, getter);
    QFETCH(qint64, expected);
    const RtuHandle h = api.CreateObject();
    QVERIFY(h != 0);
    const auto fn =
        reinterpret_cast<int32_t (*)(RtuHandle)>(api.library.resolve(qPrintable("Get" + getter)));
    QVERIFY(fn);
    QCOMPARE(qint64(fn(h)), expected);
    api.DestroyObject(h);
}

void TestExports::unknownHandlesDoNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("zero") << 0;
    QTest::newRow("never returned") << 1;
    QTest::newRow("destroyed") << 2;
}

void TestExports::unknownHandlesDoNothing()
{
    QFETCH(int, kind);
    RtuHandle h = 0;
    if (kind == 1)
        h = 0x7FFF1234;
    if (kind == 2) {
        h = api.CreateObject();
        api.DestroyObject(h);
    }
    uint8_t buffer[16] = {};
    int32_t a = 7, b = 7, c = 7;
    api.SetBaudrate(h, 1200);
    api.SetOnQueryData(h, nullptr);
    api.ClosePort(h);
    api.TerminateQuery(h);
    api.DestroyObject(h);
    QCOMPARE(api.GetBaudrate(h), 0);
    QCOMPARE(api.GetProtocolEnabled(h), 0);
    QCOMPARE(api.GetDataBits(h), 0u);
    QCOMPARE(api.OpenPort(h), 0);
    QCOMPARE(api.StartQuery(h, 1), 0);
    QCOMPARE(api.GetSendDataTime(h), 0.0);
    QCOMPARE(api.GetRecvDataTime(h), 0.0);
    QCOMPARE(api.GetQueryData(h, buffer), 0u);
    QCOMPARE(api.GetResponseData(h, buffer), 0u);
    QCOMPARE(api.SendData(h, buffer, 4), 0);
    QCOMPARE(api.GetLengthWE(h, "01,03,00,00,00,01", 17, &a, &b, &c), 0);
    QCOMPARE(a, 7); // nothing written
}

void TestExports::settersStoreWhatTheyMay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("data bits 4") << "DataBits" << 4u << 8LL;
    QTest::newRow("data bits 9") << "DataBits" << 9u << 8LL;
    QTest::newRow("data bits 7") << "DataBits" << 7u << 7LL;
    QTest::newRow("port 7") << "PortNum" << 7u << 7LL;
    QTest::newRow("port low 16 bits") << "PortNum" << 0x10003u << 3LL;
    QTest::newRow("parity low 8 bits") << "Parity" << 0x101u << 1LL;
    QTest::newRow("mode unchecked") << "Mode" << 5u << 5LL;
    QTest::newRow("boolean any non-zero") << "IgnoreNullQuery" << 2u << -1LL;
    QTest::newRow("rts/cts") << "RtsCtsFlow" << 1u << -1LL;
    QTest::newRow("protocol off") << "ProtocolEnabled" << 0u << 0LL;
}

void TestExports::settersStoreWhatTheyMay()
{
    QFETCH(QString, name);
    QFETCH(uint, value);
    QFETCH(qint64, expected);
    const RtuHandle h = api.CreateObject();
    const auto set = reinterpret_cast<void (*)(RtuHandle, uint32_t)>(
        api.library.resolve(qPrintable("Set" + name)));
    const auto get =
        reinterpret_cast<int32_t (*)(RtuHandle)>(api.library.resolve(qPrintable("Get" + name)));
    QVERIFY(set && get);
    set(h, value);
    QCOMPARE(qint64(get(h)), expected);
    api.DestroyObject(h);
}

void TestExports::lengthsThroughExports()
{
    const RtuHandle h = api.CreateObject();
    int32_t req = 0, resp = 0, exc = 0;
    QCOMPARE(api.GetLength(h, "01,03,00,00,00,0A", 17, &req, &resp), -1);
    QCOMPARE(req, 8);
    QCOMPARE(resp, 25);
    api.SetMode(h, 1);
    QCOMPARE(api.GetLength(h, "01,03,00,00,00,0A", 17, &req, &resp), -1);
    QCOMPARE(req, 17);
    QCOMPARE(resp, 51);
    api.SetMode(h, 0);
    QCOMPARE(api.GetLength(h, "01,0G,00,00,00,0A", 17, &req, &resp), 0);
    QCOMPARE(req, 1);
    QCOMPARE(resp, 0);
    QCOMPARE(api.GetLength(h, nullptr, 17, &req, &resp), 0);
    QCOMPARE(api.GetLengthWE(h, "00,06,00,01,00,02", 17, &req, &resp, &exc), -1);
    QCOMPARE(req, 8);
    QCOMPARE(resp, 0);
    QCOMPARE(exc, 0);
    QCOMPARE(api.GetBroadcastFlag(h), -1);
    api.DestroyObject(h);
}

void TestExports::helpers()
{
    const uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    QCOMPARE(api.GetCRC16(request, 6), 0x840A);
    QCOMPARE(api.GetCRC16(request, 0), 0xFFFF);
    QCOMPARE(api.GetLRC8(reinterpret_cast<const uint8_t *>("abc"), 3), 0xDA);
    QCOMPARE(api.GetLRC8(request, 0), 0);
    const uint16_t words[] = {1, 2};
    QCOMPARE(api.ModToLong(words, 1), 65538);
    QCOMPARE(api.ModToLong(words, 0), 131073);
    const uint16_t one[] = {0x3F80, 0x0000};
    QCOMPARE(api.ModToFloat(one, 1), 1.0f);
    const uint32_t value = 0x12345678;
    QCOMPARE(api.ModHi(&value), 0x1234u);
    QCOMPARE(api.ModLo(&value), 0x5678u);
}

void TestExports::openMissingDevice()
{
    qputenv("RTULINK_COM9", "/dev/no-such-serial-device");
    const RtuHandle h = api.CreateObject();
    api.SetPortNum(h, 9);
    QCOMPARE(api.OpenPort(h), 0);
    QCOMPARE(api.GetPortOpen(h), 0);
    QCOMPARE(api.StartQuery(h, 1), 0);
    api.DestroyObject(h);
}

void TestExports::sendDataRefusesEmpty()
{
    Master m(api);
    QVERIFY(m.peer.ok());
    const uint8_t bytes[] = {0x11, 0x22};
    QCOMPARE(api.SendData(m.h, bytes, 2), 0); // port closed
    QVERIFY(api.OpenPort(m.h));
    QCOMPARE(api.SendData(m.h, bytes, 0), 0);
    QCOMPARE(api.SendData(m.h, nullptr, 2), 0);
    QVERIFY(m.events.log.isEmpty());
    QCOMPARE(api.SendData(m.h, bytes, 2), -1);
    QCOMPARE(m.events.log, QStringList{"SendData 11 22"});
    QTRY_COMPARE_WITH_TIMEOUT(m.peer.received, QByteArray("\x11\x22"), patience::eventMs);
}

void TestExports::callbackOrderOfOneExchange()
{
    Master m(api);
    m.answeredInTime(); // the test itself answers
    m.events.queue = {"01,03,00,00,00,02"};
    QVERIFY(api.OpenPort(m.h));
    const QByteArray reply = withCrc(api, QByteArray::fromHex("010304000A000B"));
    QVERIFY(api.StartQuery(m.h, 0));
    // QueryData and SendData ran inside StartQuery.
    QCOMPARE(m.events.log, (QStringList{"QueryData", "SendData 01 03 00 00 00 02 C4 0B"}));
    const double sent = api.GetSendDataTime(m.h);
    const QDateTime now = QDateTime::currentDateTime();
    const double expected =
        QDate(1899, 12, 30).daysTo(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    QVERIFY(qAbs(sent - expected) < 1.0 / 1440);

    QVERIFY(m.answer({reply.left(3), reply.mid(3)}));
    QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("QueryFinish"), patience::eventMs);
    QCOMPARE(m.events.folded(), (QStringList{"QueryData", "SendData 01 03 00 00 00 02 C4 0B",
                                             "RecvData " + reply.toHex(' ').toUpper(),
                                             "Words 1 0 10,11", "AfterResponse", "QueryFinish"}));
    QCOMPARE(m.events.count("RecvData"), 2); // one per block
    QCOMPARE(api.GetResponseResult(m.h), uint32_t(rrOk));
    QCOMPARE(api.GetExceptionCode(m.h), -1);
    uint8_t buffer[RTULINK_MAX_RESPONSE_DATA];
    QCOMPARE(api.GetResponseData(m.h, buffer), uint32_t(reply.size()));
    QCOMPARE(api.GetQueryData(m.h, buffer), 8u);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buffer), 8).toHex(),
             QByteArray("010300000002c40b"));
    QCOMPARE(api.GetQueryData(m.h, nullptr), 0u);
    QVERIFY(api.GetRecvDataTime(m.h) >= sent);
}

// A pause shorter than the library's 5 ms is the input of the next two tests. A loaded machine
// may stretch it (the writing thread or this one not run in time), and the library then rightly
// sees two blocks: such a try is made again, up to ten times. A library that split short
// pauses would show two blocks in every try.
constexpr int shortPauseTries = 10;

// The line pauses for 2 ms only: one block. The answer is complete with it, so it is not held
// back for the pause either.
void TestExports::partsTwoMillisecondsApartAreOneBlock()
{
    const QByteArray reply = withCrc(api, QByteArray::fromHex("010304000A000B"));
    QStringList tries;
    for (int attempt = 0; attempt < shortPauseTries; ++attempt) {
        Master m(api);
        m.answeredInTime(); // the test itself answers
        m.events.queue = {"01,03,00,00,00,02"};
        QVERIFY(api.OpenPort(m.h));
        QVERIFY(api.StartQuery(m.h, 0));
        QVERIFY(m.answerInParts({reply.left(4), reply.mid(4)}, 2));
        QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("QueryFinish"), patience::eventMs);
        m.joinWriter();
        QCOMPARE(api.GetResponseResult(m.h), uint32_t(rrOk));
        if (m.events.count("RecvData") == 1) {
            QVERIFY(m.events.log.contains("RecvData " + reply.toHex(' ').toUpper()));
            return;
        }
        tries << m.events.log.join(QLatin1String(", "));
    }
    QFAIL(
        qPrintable(QStringLiteral("two blocks in every try: ") + tries.join(QLatin1String("; "))));
}

// Without the protocol the first block ends the answer window: "AB" and "CD" 3 ms apart are
// one block, so the answer is all four bytes.
void TestExports::protocolOffAnswerIsTheWholeBlock()
{
    QStringList tries;
    for (int attempt = 0; attempt < shortPauseTries; ++attempt) {
        Master m(api, 0);
        api.SetQueryTimeout(m.h, 5000);
        api.SetProtocolEnabled(m.h, 0);
        m.events.queue = {"Q?"};
        QVERIFY(api.OpenPort(m.h));
        QVERIFY(api.StartQuery(m.h, 0));
        QVERIFY(m.answerInParts({"AB", "CD"}, 3, 2));
        QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("QueryFinish"), patience::eventMs);
        m.joinWriter();
        if (m.events.count("RecvData") == 1) {
            uint8_t buffer[RTULINK_MAX_RESPONSE_DATA];
            QCOMPARE(
                QByteArray(reinterpret_cast<char *>(buffer), int(api.GetResponseData(m.h, buffer))),
                QByteArray("ABCD"));
            QCOMPARE(m.events.log.mid(2),
                     (QStringList{"RecvData 41 42 43 44", "AfterResponse", "QueryFinish"}));
            return;
        }
        tries << m.events.log.join(QLatin1String(", "));
    }
    QFAIL(
        qPrintable(QStringLiteral("two blocks in every try: ") + tries.join(QLatin1String("; "))));
}

void TestExports::exceptionAnswer()
{
    Master m(api);
    m.answeredInTime(); // the test itself answers
    m.events.queue = {"01,03,00,00,00,02"};
    QVERIFY(api.OpenPort(m.h));
    QVERIFY(api.StartQuery(m.h, 0));
    QVERIFY(m.answer({withCrc(api, QByteArray::fromHex("018302"))}));
    QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("QueryFinish"), patience::eventMs);
    QCOMPARE(m.events.log.mid(3), (QStringList{"Exception 1 2", "AfterResponse", "QueryFinish"}));
    QCOMPARE(api.GetResponseResult(m.h), uint32_t(rrException));
    QCOMPARE(api.GetExceptionCode(m.h), 2);
}

void TestExports::stopQueryFinishesAfterExchange()
{
    Master m(api);
    QVERIFY(api.OpenPort(m.h));
    QVERIFY(api.StartQuery(m.h, 1));
    api.StopQuery(m.h);
    QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("QueryFinish"), patience::eventMs);
    QCOMPARE(m.events.count("QueryData"), 1);
    QCOMPARE(m.events.count("AfterResponse"), 1);
    QCOMPARE(api.GetQueryPort(m.h), 0);
    // With no cycle running, StopQuery raises nothing.
    api.StopQuery(m.h);
    QTest::qWait(50);
    QCOMPARE(m.events.count("QueryFinish"), 1);
}

void TestExports::pauseQueryEndsWithoutFinish()
{
    Master m(api);
    QVERIFY(api.OpenPort(m.h));
    QVERIFY(api.StartQuery(m.h, 1));
    api.PauseQuery(m.h);
    QTRY_COMPARE_WITH_TIMEOUT(api.GetQueryPort(m.h), 0, patience::eventMs);
    QCOMPARE(m.events.count("AfterResponse"), 1);
    QVERIFY(!m.events.log.contains("QueryFinish"));
}

void TestExports::terminateQueryEndsAtOnce()
{
    Master m(api);
    m.events.queue = {"01,03,00,00,00,01"};
    QVERIFY(api.OpenPort(m.h));
    QVERIFY(api.StartQuery(m.h, 1));
    api.TerminateQuery(m.h);
    QCOMPARE(api.GetQueryPort(m.h), 0);
    QTest::qWait(400); // longer than a whole exchange: nothing more may happen
    QCOMPARE(m.events.log, (QStringList{"QueryData", "SendData 01 03 00 00 00 01 84 0A"}));
}

void TestExports::ignoreNullQuerySendsNothing()
{
    Master m(api);
    api.SetIgnoreNullQuery(m.h, 1);
    m.events.queue = {"00"};
    QVERIFY(api.OpenPort(m.h));
    QVERIFY(api.StartQuery(m.h, 0));
    QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("QueryFinish"), patience::eventMs);
    QCOMPARE(m.events.log, (QStringList{"QueryData", "AfterResponse", "QueryFinish"}));
    uint8_t buffer[16];
    QCOMPARE(api.GetQueryData(m.h, buffer), 0u);
    QVERIFY(m.peer.takeReceived().isEmpty());
}

namespace {
void RTULINK_CALL oversizedQuery(RtuHandle, char *buffer, uint16_t *length)
{
    memcpy(buffer, "01,03,00,00,00,01", 17);
    *length = 5000;
}
void RTULINK_CALL silentQuery(RtuHandle, char *, uint16_t *)
{
}
} // namespace

void TestExports::oversizedQueryLengthIsNotTrusted()
{
    Master m(api);
    QVERIFY(api.OpenPort(m.h));
    api.SetOnQueryData(m.h, &oversizedQuery);
    QVERIFY(api.StartQuery(m.h, 0));
    uint8_t buffer[RTULINK_MAX_QUERY_DATA];
    QCOMPARE(api.GetQueryData(m.h, buffer), 0u); // taken as empty: nothing framed yet
    QTRY_COMPARE_WITH_TIMEOUT(api.GetQueryPort(m.h), 0, patience::eventMs);
    // A callback that writes no length at all: the preset 0 holds.
    api.SetOnQueryData(m.h, &silentQuery);
    QVERIFY(api.StartQuery(m.h, 0));
    QCOMPARE(api.GetQueryData(m.h, buffer), 0u);
    QTRY_COMPARE_WITH_TIMEOUT(api.GetQueryPort(m.h), 0, patience::eventMs);
}

void TestExports::destroyInsideCallback()
{
    PtyPeer peer;
    qputenv("RTULINK_COM6", peer.path.toLocal8Bit());
    const RtuHandle h = api.CreateObject();
    CallbackLog events;
    events.attach(api, h);
    events.queue = {"01,03,00,00,00,01"};
    events.hook = [&](const QString &what) {
        if (what == "ResponseError")
            api.DestroyObject(h);
    };
    api.SetPortNum(h, 6);
    api.SetQueryInterval(h, 20);
    api.SetQueryTimeout(h, 100);
    QVERIFY(api.OpenPort(h));
    QVERIFY(api.StartQuery(h, 1));
    QTRY_VERIFY_WITH_TIMEOUT(events.log.contains("ResponseError"), patience::eventMs);
    QCOMPARE(api.GetPortOpen(h), 0); // the handle is gone at once
    QTest::qWait(300);
    QCOMPARE(events.log.last(), QStringLiteral("ResponseError")); // no callback after it
    CallbackLog::detach(h);
}

void TestExports::deviceVanishesWhilePolling()
{
    // The device is reached through a link that goes with it, as a USB adapter's node goes
    // when it is pulled: a pty number freed here may be handed to another test at once.
    auto peer = std::make_unique<PtyPeer>();
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyVanishing"));
    QVERIFY(QFile::link(peer->path, device));
    qputenv("RTULINK_COM8", device.toLocal8Bit());
    const RtuHandle h = api.CreateObject();
    CallbackLog events;
    events.attach(api, h);
    api.SetPortNum(h, 8);
    api.SetQueryInterval(h, 20);
    // Far longer than the wait below: the loss is noticed by the port, not by a time-out.
    api.SetQueryTimeout(h, 10 * patience::eventMs);
    bool portOpenAtFinish = true;
    events.hook = [&](const QString &what) {
        if (what == "QueryData")
            events.queue = {"01,03,00,00,00,01"};
        if (what == "QueryFinish")
            portOpenAtFinish = api.GetPortOpen(h) != 0;
    };
    QVERIFY(api.OpenPort(h));
    QVERIFY(api.StartQuery(h, 1));
    QTRY_VERIFY_WITH_TIMEOUT(events.count("SendData") >= 1, patience::eventMs);
    events.log.clear();
    peer.reset(); // the far end goes away while an answer is awaited
    QVERIFY(QFile::remove(device));
    // The exchange under way is judged unanswered at once (long before its time-out), then the
    // cycle ends: the caller is told by QueryFinish with the port closed.
    QTRY_VERIFY_WITH_TIMEOUT(events.log.contains("QueryFinish"), patience::eventMs);
    QCOMPARE(events.log, (QStringList{"ResponseError", "AfterResponse", "QueryFinish"}));
    QVERIFY(!portOpenAtFinish);
    QCOMPARE(api.GetResponseResult(h), uint32_t(rrNoResponse));
    QCOMPARE(api.GetPortOpen(h), 0);
    QCOMPARE(api.GetQueryPort(h), 0);
    QCOMPARE(api.StartQuery(h, 1), 0);
    QTest::qWait(100);
    QCOMPARE(events.log.size(), 3); // nothing after it
    QCOMPARE(api.OpenPort(h), 0);   // the device is gone

    // The device back (another terminal at the same name): the port opens and polls again.
    api.SetQueryTimeout(h, 2000);
    peer = std::make_unique<PtyPeer>();
    QVERIFY(QFile::link(peer->path, device));
    QVERIFY(api.OpenPort(h));
    QVERIFY(api.StartQuery(h, 1));
    QByteArray written;
    QTRY_VERIFY_WITH_TIMEOUT(!(written += peer->takeReceived()).isEmpty(), patience::eventMs);
    QVERIFY(written.startsWith(QByteArray::fromHex("010300000001")));
    api.ClosePort(h);
    CallbackLog::detach(h);
    api.DestroyObject(h);
}

void TestExports::callsFromAnotherThreadAreRefused()
{
    const RtuHandle h = api.CreateObject();
    api.SetBaudrate(h, 19200);
    int32_t seen = -5;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        seen = api.GetBaudrate(h);
        api.SetBaudrate(h, 1200);
        api.DestroyObject(h);
    }));
    thread->start();
    QVERIFY(thread->wait(5000));
    QCOMPARE(seen, 0);
    QCOMPARE(api.GetBaudrate(h), 19200);
    api.DestroyObject(h);
}

QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
