// The exchange engine driven by hand: a fake platform records every wait the step machine
// asks for, and the test decides when timers fire and bytes arrive. No port, no clock.
#include "rtulink.h"
#include "zumodbus.h"

#include <QTest>
#include <climits>

using namespace rtulink;

namespace {

// Stands in for the port and the timers: it records every write and every wait the engine asks
// for, and nothing fires by itself; the test moves clockUs and calls fireStep or fireGap. There is
// one step and one gap timer, each tracked by a single flag.
class FakeIo : public EngineIo
{
public:
    // Set through attach; fireStep and fireGap dereference it, so they need attach to have run.
    TZuPolling *engine = nullptr;
    // What the next openPort reports; open follows it.
    bool openResult = true;
    bool open = false;
    QList<QByteArray> written;
    QList<int> stepWaits;
    QList<int> gapWaits;
    bool stepActive = false;
    bool gapActive = false;
    // Counts openPort calls, failed ones included.
    int opens = 0;

    void attach(TZuPolling *e) override { engine = e; }
    bool openPort(const SerialSettings &) override
    {
        ++opens;
        open = openResult;
        return open;
    }
    void closePort() override { open = false; }
    void applySettings(const SerialSettings &) override {}
    // While the port is closed nothing is recorded and the engine gets false.
    bool write(const QByteArray &bytes) override
    {
        if (!open)
            return false;
        written << bytes;
        return true;
    }
    uint32_t modemStatus() override { return 0; }
    // Every wait is appended, so stepWaits is the full list of waits in the order they were asked
    // for.
    void startStepTimer(int ms) override
    {
        stepWaits << ms;
        stepActive = true;
    }
    // Turns an absolute monotonic time in µs into a wait in ms from clockUs, rounding up: clockUs
    // 50500 and a target of 199000 give (148500 + 999) / 1000 = 149.
    void startStepTimerAt(qint64 us) override { startStepTimer(int((us - clockUs + 999) / 1000)); }
    void stopStepTimer() override { stepActive = false; }
    bool stepTimerActive() const override { return stepActive; }
    void startGapTimer(int ms) override
    {
        gapWaits << ms;
        gapActive = true;
    }
    void stopGapTimer() override { gapActive = false; }
    // A fixed wall-clock time; only monotonicUs moves, and only when the test sets clockUs.
    qint64 now() const override { return 1700000000000; }
    qint64 monotonicUs() const override { return clockUs; }
    qint64 clockUs = 0; // moved on by the test only
    void blockFor(int) override {}
    void flushReceived() override {}

    // Lets the armed timer fire; false when none is armed.
    bool fireStep()
    {
        if (!stepActive)
            return false;
        // The tick does not clear stepActive here; only the engine's own stop or start calls
        // change it.
        engine->PollTimerTick();
        return true;
    }
    bool fireGap()
    {
        if (!gapActive)
            return false;
        // As with the step timer, gapActive is left to the engine's calls.
        engine->IntervalTimerTick();
        return true;
    }
};

// Records the events in order and hands out query texts from a list.
class Recorder : public ModbusEvents
{
public:
    QList<QByteArray> texts;
    QStringList log;
    std::function<void(const QString &)> hook;

    void note(const QString &what)
    {
        log << what;
        if (hook)
            hook(what);
    }
    // The event is logged before a text is taken, unlike the library-facing log; with the list
    // empty, text is left as the engine passed it in.
    void onQueryData(QByteArray &text) override
    {
        note(QStringLiteral("QueryData"));
        if (!texts.isEmpty())
            text = texts.takeFirst();
    }
    // toHex gives lowercase here, so lines read "c4 0b" where the library-facing log prints
    // uppercase.
    void onSendData(const QByteArray &b) override { note("SendData " + b.toHex(' ')); }
    void onRecvData(const QByteArray &b) override { note("RecvData " + b.toHex(' ')); }
    void onResponseError() override { note(QStringLiteral("ResponseError")); }
    void onExceptionResponse(uint8_t slave, int code) override
    {
        note(QStringLiteral("Exception %1 %2").arg(slave).arg(code));
    }
    void onAnswer(const Verdict &v) override
    {
        QStringList words;
        for (uint16_t w : v.words)
            words << QString::number(w);
        note(QStringLiteral("Answer %1 %2 %3").arg(v.slave).arg(v.startAddr).arg(words.join(',')));
    }
    void onAfterResponse() override { note(QStringLiteral("AfterResponse")); }
    void onQueryFinish() override { note(QStringLiteral("QueryFinish")); }
};

// Appends the high byte of Crc16's result, then the low byte; answer2 below is built this way, 7
// answer bytes plus 2 CRC bytes making 9.
QByteArray withCrc(QByteArray frame)
{
    const int crc = Crc16(reinterpret_cast<const uint8_t *>(frame.constData()), int(frame.size()));
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

// Query text as comma-separated hex bytes: slave 1, function 03, start 0, count 2. Framed it is 8
// bytes, the request size the timeline rows are worked for.
const QByteArray read2 = "01,03,00,00,00,02";
// The matching answer: slave 1, function 03, 4 data bytes holding 10 and 11, reported as "Answer 1
// 0 10,11".
const QByteArray answer2 = withCrc(QByteArray::fromHex("010304000A000B"));

// io is handed to TZuModbus, which owns it through the unique_ptr; the raw pointer stays for
// inspection. io must stay declared before modbus, whose initializer uses it.
struct Rig
{
    FakeIo *io = new FakeIo;
    TZuModbus modbus{std::unique_ptr<EngineIo>(io)};
    Recorder events;

    // Events are attached first and the port opened last, after every setting. frameInterval
    // defaults to 0, so the silent interval decides the gap.
    Rig(int baud, int interval, int timeout, int frameInterval = 0)
    {
        modbus.setEvents(&events);
        modbus.SetBaudrate(baud);
        modbus.setQueryInterval(interval);
        modbus.setQueryTimeout(timeout);
        modbus.setFrameInterval(frameInterval);
        modbus.OpenPort();
    }
    // Fires the step timer until the exchange under way has been judged.
    void runExchange()
    {
        // Compares against the AfterResponse count at entry, so it stops at the next judged
        // exchange even when earlier ones are already logged; it also stops when no step timer is
        // armed, or after 20 fires.
        const qsizetype judged = events.log.count(QStringLiteral("AfterResponse"));
        for (int guard = 0;
             guard < 20 && events.log.count(QStringLiteral("AfterResponse")) == judged; ++guard) {
            if (!io->fireStep())
                break;
        }
    }
};

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT
private slots:
    void timeline_data();
    void timeline();
    void completeAnswerEndsWindowEarly();
    void answerBeforeCheckWaitsForCheck();
    void broadcastFlagSetBeforeCheck();
    void silentIntervalAndTxTime_data();
    void silentIntervalAndTxTime();
    void callbackOrder();
    void nullQueryIgnored();
    void nullQueryWrittenWaitsWindow();
    void emptyTextRepeatsPreviousFrame();
    void singleExchangeFinishes();
    void pauseEndsWithoutFinish();
    void terminateDuringGapSendsNothing();
    void portLostDuringExchangeJudgesAndFinishes();
    void portLostAfterAnswerKeepsIt();
    void portLostDuringGapFinishes();
    void portLostWithoutCycleOnlyCloses();
    void stopQueryInsideCallbackEndsCycle();
    void startQueryFromQueryFinish();
    void startQueryRequiresOpenPort();
    void startQueryWhileRunningOnlyChangesFlags();
    void bytesOutsideExchangeAreKeptUntilNextSend();
    void receiveBufferIsBounded();
    void largeAnswerJudgedWhole();
    void receiveErrorMarksFrameBad();
    void protocolDisabledFirstBlockEndsWindow();
    void setPortNumClosesOnChange();
};

// The waits the step machine asks for, for given settings and answers.
void TestEngine::timeline_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("frameInterval");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QList<int>>("waits");
    QTest::addColumn<QList<int>>("gap");

    // 8-byte request at 19200: TxTime 7, SilentInterval 2; completion check 198 ms after the
    // send, answer window until 2998 ms. The answer comes at once, before the check: the
    // step timer first waits for the window's end, then for the check and its finishing 1 ms.
    QTest::newRow("19200 answered")
        << 19200 << 200 << 3000 << 0 << true << QList<int>{2998, 199} << QList<int>{2};
    // Without an answer the window runs out at 2998, then 1 ms finishes the judgement.
    QTest::newRow("19200 no answer")
        << 19200 << 200 << 3000 << 0 << false << QList<int>{2998, 1} << QList<int>{2};
    // At 9600 the silent interval is 4, so the window ends at 3000 − 4 = 2996 and the gap is 4.
    QTest::newRow("9600 no answer")
        << 9600 << 200 << 3000 << 0 << false << QList<int>{2996, 1} << QList<int>{4};
    // A frame interval of 10 exceeds the silent interval of 2 and takes its place: window end 3000
    // − 10 = 2990, gap 10.
    QTest::newRow("frame interval wins")
        << 19200 << 200 << 3000 << 10 << false << QList<int>{2990, 1} << QList<int>{10};
    // An interval of 5 is shorter than the transmit time of 7, so the check falls at 7 ms: the
    // answered row below waits 7 + 1 = 8 instead of 199.
    QTest::newRow("interval shorter than transmit")
        << 19200 << 5 << 3000 << 0 << false << QList<int>{2998, 1} << QList<int>{2};
    QTest::newRow("interval shorter than transmit, answered")
        << 19200 << 5 << 3000 << 0 << true << QList<int>{2998, 8} << QList<int>{2};
    // A time-out of 200 puts the window end at 198, the same moment as the check.
    QTest::newRow("timeout within interval")
        << 19200 << 200 << 200 << 0 << false << QList<int>{198, 1} << QList<int>{2};
    // Without a gap the next exchange starts at once, with its own wait.
    QTest::newRow("115200 no gap")
        << 115200 << 20 << 3000 << 0 << true << QList<int>{3000, 21, 3000} << QList<int>{};
    // Interval 0 behaves like interval 5: the check falls back to the transmit time, giving 8.
    QTest::newRow("interval 0") << 19200 << 0 << 3000 << 0 << true << QList<int>{2998, 8}
                                << QList<int>{2};
    // Settings at the ends of the int range: the sums must neither wrap nor overflow.
    QTest::newRow("interval INT_MAX")
        << 19200 << INT_MAX << INT_MAX << 0 << false << QList<int>{INT_MAX - 2, 1} << QList<int>{2};
    // A frame interval of INT_MAX leaves a window wait of only the transmit time 7, and the gap is
    // INT_MAX itself.
    QTest::newRow("frame interval INT_MAX")
        << 19200 << 200 << 3000 << INT_MAX << false << QList<int>{7, 1} << QList<int>{INT_MAX};
    // With every setting negative the window wait is only the transmit time 7 and the gap the
    // silent interval 2.
    QTest::newRow("all INT_MIN") << 19200 << INT_MIN << INT_MIN << INT_MIN << false
                                 << QList<int>{7, 1} << QList<int>{2};
    // A negative interval with the largest time-out: the window still ends at INT_MAX − 2.
    QTest::newRow("interval INT_MIN, timeout INT_MAX")
        << 19200 << INT_MIN << INT_MAX << 0 << false << QList<int>{INT_MAX - 2, 1} << QList<int>{2};
}

void TestEngine::timeline()
{
    QFETCH(int, baud);
    QFETCH(int, interval);
    QFETCH(int, timeout);
    QFETCH(int, frameInterval);
    QFETCH(bool, answered);
    QFETCH(QList<int>, waits);
    QFETCH(QList<int>, gap);

    Rig rig(baud, interval, timeout, frameInterval);
    // Two texts, so the exchange after the gap has its own query to write.
    rig.events.texts = {read2, read2};
    QVERIFY(rig.modbus.StartQuery(true));
    QCOMPARE(rig.io->written.size(), 1);
    // The answer arrives with clockUs still 0, before the completion check.
    if (answered)
        rig.modbus.CommReceiveData(answer2);
    rig.runExchange();

    QCOMPARE(rig.io->stepWaits, waits);
    QCOMPARE(rig.io->gapWaits, gap);
    QCOMPARE(rig.modbus.responseResult(), answered ? int(rrOk) : int(rrNoResponse));
    // The next query follows after the gap (at once when there is none).
    if (!gap.isEmpty())
        QVERIFY(rig.io->fireGap());
    QCOMPARE(rig.io->written.size(), 2);
}

void TestEngine::completeAnswerEndsWindowEarly()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    QCOMPARE(rig.io->stepWaits, (QList<int>{2998})); // up to the window's end at once
    rig.io->clockUs = 250000;                        // inside the answer window
    // A split answer: the first part does not complete it, the second ends the window.
    rig.modbus.CommReceiveData(answer2.left(4));
    QCOMPARE(rig.io->stepWaits.size(), 1);
    rig.modbus.CommReceiveData(answer2.mid(4));
    // clockUs is already past the check at 198 ms, so only the finishing 1 ms remains.
    QCOMPARE(rig.io->stepWaits, (QList<int>{2998, 1}));
    QVERIFY(rig.io->fireStep());
    QCOMPARE(rig.modbus.responseResult(), int(rrOk));
    QVERIFY(rig.events.log.contains("Answer 1 0 10,11"));
}

// An answer complete 50.5 ms after the send is judged 1 ms after the completion check, which
// comes 198 ms after the send.
void TestEngine::answerBeforeCheckWaitsForCheck()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    rig.io->clockUs = 50500;
    // 149 = (199000 − 50500 + 999) / 1000 in whole ms: the check at 198 ms plus 1, counted from
    // 50.5 ms.
    rig.modbus.CommReceiveData(answer2);
    QCOMPARE(rig.io->stepWaits, (QList<int>{2998, 149})); // the check and its finishing 1 ms
    QVERIFY(!rig.events.log.contains("AfterResponse"));
    QVERIFY(rig.io->fireStep());
    QCOMPARE(rig.modbus.responseResult(), int(rrOk));
}

// A broadcast flag set from outside while the check is still to come: the check finishes.
void TestEngine::broadcastFlagSetBeforeCheck()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    rig.io->clockUs = 10000;
    rig.modbus.setBroadcastFlag(true);
    // 189 = 199 − 10: the check and its 1 ms, measured from clockUs 10 ms.
    QCOMPARE(rig.io->stepWaits, (QList<int>{2998, 189}));
    QVERIFY(rig.io->fireStep());
    // mid(2) skips QueryData and SendData; neither Answer nor ResponseError is raised for the
    // broadcast.
    QCOMPARE(rig.events.log.mid(2), (QStringList{"AfterResponse", "QueryFinish"}));
}

void TestEngine::silentIntervalAndTxTime_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("silent");
    QTest::addColumn<int>("tx");
    // The silent column fits 3.5 characters of 11 bits in whole ms: at 9600, 38.5 bits take 4.01
    // ms, giving 4.
    QTest::newRow("9600") << 9600 << 0 << 1 << 4 << 13;
    // 11 bits per character: 10 would give 7 here.
    QTest::newRow("4800") << 4800 << 0 << 1 << 8 << 26;
    QTest::newRow("19200") << 19200 << 0 << 1 << 2 << 7;
    QTest::newRow("38400") << 38400 << 0 << 1 << 1 << 3;
    QTest::newRow("115200") << 115200 << 0 << 1 << 0 << 1;
    // ASCII mode, the old protocol rules and a baud rate of 0 all expect 0 for both values.
    QTest::newRow("ascii") << 9600 << 1 << 1 << 0 << 0;
    QTest::newRow("old rules") << 9600 << 0 << 0 << 0 << 0;
    QTest::newRow("baud 0") << 0 << 0 << 1 << 0 << 0;
}

void TestEngine::silentIntervalAndTxTime()
{
    QFETCH(int, baud);
    QFETCH(int, mode);
    QFETCH(int, version);
    QFETCH(int, silent);
    QFETCH(int, tx);
    Rig rig(baud, 1000, 3000);
    rig.modbus.setMode(mode);
    rig.modbus.SetProtocolVersion(version);
    rig.events.texts = {"01,03,00,00,00,01"};
    // Both values are read after StartQuery, once the 6-byte text has been framed to 8 bytes with
    // its CRC.
    rig.modbus.StartQuery(false);
    QCOMPARE(rig.modbus.silentInterval(), silent);
    QCOMPARE(rig.modbus.txTime(), tx);
}

void TestEngine::callbackOrder()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    // The answer split 3 + 6 gives two RecvData events, each with its own block, before the single
    // Answer.
    rig.modbus.CommReceiveData(answer2.left(3));
    rig.modbus.CommReceiveData(answer2.mid(3));
    rig.runExchange();
    QCOMPARE(rig.events.log, (QStringList{"QueryData", "SendData 01 03 00 00 00 02 c4 0b",
                                          "RecvData " + answer2.left(3).toHex(' '),
                                          "RecvData " + answer2.mid(3).toHex(' '),
                                          "Answer 1 0 10,11", "AfterResponse", "QueryFinish"}));
}

void TestEngine::nullQueryIgnored()
{
    Rig rig(19200, 200, 3000);
    // With ignoring on, the "00" text is neither framed nor written.
    rig.modbus.setIgnoreNullQuery(true);
    rig.events.texts = {"00"};
    rig.modbus.StartQuery(false);
    QVERIFY(rig.io->written.isEmpty());
    QVERIFY(rig.modbus.framedQuery().isEmpty());
    rig.runExchange();
    QCOMPARE(rig.events.log, (QStringList{"QueryData", "AfterResponse", "QueryFinish"}));
    QCOMPARE(rig.io->stepWaits, (QList<int>{199})); // no answer window: judged 1 ms after the check
}

void TestEngine::nullQueryWrittenWaitsWindow()
{
    Rig rig(19200, 200, 3000);
    // "0G" is not hexadecimal; the expected write is a single zero byte, and since null queries
    // are not ignored here, the full window of 2998 ms is waited.
    rig.events.texts = {"01,0G,00,00,00,01"};
    rig.modbus.StartQuery(false);
    QCOMPARE(rig.io->written, (QList<QByteArray>{QByteArray(1, '\0')}));
    rig.runExchange();
    QVERIFY(rig.io->stepWaits.contains(2998));
    QCOMPARE(rig.modbus.responseResult(), int(rrOk)); // nothing expected, nothing judged
}

void TestEngine::emptyTextRepeatsPreviousFrame()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    // Only one text: the second QueryData leaves the text empty, and the expected second write
    // equals the first.
    rig.modbus.StartQuery(true);
    rig.runExchange();
    QVERIFY(rig.io->fireGap()); // no text this time
    QCOMPARE(rig.io->written.size(), 2);
    QCOMPARE(rig.io->written[1], rig.io->written[0]);
}

void TestEngine::singleExchangeFinishes()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    // Non-continuous: after the judgement QueryFinish comes last, the cycle stops and no gap is
    // armed.
    rig.modbus.StartQuery(false);
    rig.modbus.CommReceiveData(answer2);
    rig.runExchange();
    QCOMPARE(rig.events.log.last(), QStringLiteral("QueryFinish"));
    QVERIFY(!rig.modbus.querying());
    QVERIFY(!rig.io->gapActive);
}

void TestEngine::pauseEndsWithoutFinish()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(true);
    // Paused during the first exchange: it is still judged, but the cycle then stops without
    // QueryFinish or gap, and paused() stays true.
    rig.modbus.PauseQuery();
    rig.runExchange();
    QVERIFY(!rig.modbus.querying());
    QVERIFY(rig.modbus.paused());
    QVERIFY(!rig.events.log.contains("QueryFinish"));
    QVERIFY(!rig.io->gapActive);
}

void TestEngine::terminateDuringGapSendsNothing()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(true);
    rig.runExchange();
    QVERIFY(rig.io->gapActive);
    const int queries = int(rig.events.log.count("QueryData"));
    // Terminating while the gap runs disarms the gap timer, so fireGap returns false, and no
    // QueryData, write or QueryFinish follows.
    rig.modbus.TerminateQuery();
    QVERIFY(!rig.io->fireGap());
    QCOMPARE(rig.events.log.count("QueryData"), queries);
    QCOMPARE(rig.io->written.size(), 1);
    QVERIFY(!rig.events.log.contains("QueryFinish"));
}

// The device goes away while an answer is awaited: the exchange is judged at once as unanswered,
// then the continuous cycle ends with QueryFinish and the port reports closed.
void TestEngine::portLostDuringExchangeJudgesAndFinishes()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2, read2};
    QVERIFY(rig.modbus.StartQuery(true));
    QVERIFY(rig.io->stepActive);
    // Cleared so only the events raised by the loss are compared.
    rig.events.log.clear();
    rig.modbus.PortLost();
    QCOMPARE(rig.events.log, (QStringList{"ResponseError", "AfterResponse", "QueryFinish"}));
    QCOMPARE(rig.modbus.responseResult(), int(rrNoResponse));
    QVERIFY(!rig.modbus.portOpen());
    QVERIFY(!rig.io->open);
    QVERIFY(!rig.modbus.querying());
    QVERIFY(!rig.io->stepActive);
    QVERIFY(!rig.io->gapActive);
    // A lost port refuses a new cycle until it is opened again.
    QVERIFY(!rig.modbus.StartQuery(true));
    // Once the device is back, the port opens and polls again.
    QVERIFY(rig.modbus.OpenPort());
    QVERIFY(rig.modbus.StartQuery(true));
    // The one write from before the loss, plus the new one.
    QCOMPARE(rig.io->written.size(), 2);
}

// An answer complete before the loss is judged as the answer it is; a paused cycle, too, ends
// with QueryFinish, since nobody asked for the end.
void TestEngine::portLostAfterAnswerKeepsIt()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(true);
    rig.modbus.PauseQuery();
    // The answer arrives while paused and before the check; PortLost then judges it at once as an
    // Answer.
    rig.modbus.CommReceiveData(answer2);
    rig.events.log.clear();
    rig.modbus.PortLost();
    QCOMPARE(rig.events.log, (QStringList{"Answer 1 0 10,11", "AfterResponse", "QueryFinish"}));
    // The loss also clears the paused state.
    QVERIFY(!rig.modbus.paused());
}

void TestEngine::portLostDuringGapFinishes()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(true);
    rig.modbus.CommReceiveData(answer2);
    rig.runExchange();
    QVERIFY(rig.io->gapActive);
    rig.events.log.clear();
    rig.modbus.PortLost();
    // In the gap there is no exchange to judge, so the loss raises only QueryFinish.
    QCOMPARE(rig.events.log, QStringList{"QueryFinish"});
    QVERIFY(!rig.io->gapActive);
    QVERIFY(!rig.modbus.querying());
    QVERIFY(!rig.modbus.portOpen());
    rig.modbus.PortLost(); // a second report of the same loss changes nothing
    QCOMPARE(rig.events.log, QStringList{"QueryFinish"});
}

void TestEngine::portLostWithoutCycleOnlyCloses()
{
    Rig rig(19200, 200, 3000);
    // No cycle ran, so the loss raises no event and only closes the port.
    rig.modbus.PortLost();
    QVERIFY(rig.events.log.isEmpty());
    QVERIFY(!rig.modbus.portOpen());
    QVERIFY(!rig.io->open);
}

void TestEngine::stopQueryInsideCallbackEndsCycle()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    // StopQuery is called from inside AfterResponse: the cycle still ends with QueryFinish, and no
    // gap is armed.
    rig.events.hook = [&](const QString &what) {
        if (what == "AfterResponse")
            rig.modbus.StopQuery();
    };
    rig.modbus.StartQuery(true);
    rig.runExchange();
    QCOMPARE(rig.events.log.last(), QStringLiteral("QueryFinish"));
    QVERIFY(!rig.io->gapActive);
}

// The cycle no longer counts as running when QueryFinish is raised, so a new one can start.
void TestEngine::startQueryFromQueryFinish()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2, read2};
    bool restarted = false;
    rig.events.hook = [&](const QString &what) {
        // restarted makes sure at most one restart happens.
        if (what == "QueryFinish" && !restarted)
            restarted = rig.modbus.StartQuery(false);
    };
    rig.modbus.StartQuery(false);
    rig.runExchange();
    QVERIFY(restarted);
    QVERIFY(rig.modbus.querying());
    // The restarted exchange wrote the second text.
    QCOMPARE(rig.io->written.size(), 2);
}

void TestEngine::startQueryRequiresOpenPort()
{
    Rig rig(19200, 200, 3000);
    rig.modbus.ClosePort();
    // Refused before any callback: not even QueryData is raised.
    QVERIFY(!rig.modbus.StartQuery(true));
    QVERIFY(rig.events.log.isEmpty());
}

void TestEngine::startQueryWhileRunningOnlyChangesFlags()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2, read2};
    rig.modbus.StartQuery(false);
    const QStringList before = rig.events.log;
    // A second StartQuery during an exchange returns true and raises nothing, so nothing new is
    // sent; it only switches the cycle to continuous.
    QVERIFY(rig.modbus.StartQuery(true));
    QCOMPARE(rig.events.log, before);
    QVERIFY(rig.modbus.continuous());
}

void TestEngine::bytesOutsideExchangeAreKeptUntilNextSend()
{
    Rig rig(19200, 200, 3000);
    // Bytes that arrive with no exchange are raised as RecvData and kept; StartQuery empties the
    // buffer.
    rig.modbus.CommReceiveData("xyz");
    QCOMPARE(rig.modbus.receiveBuffer(), QByteArray("xyz"));
    QVERIFY(rig.events.log.contains("RecvData 78 79 7a"));
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    QVERIFY(rig.modbus.receiveBuffer().isEmpty());
}

void TestEngine::receiveBufferIsBounded()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    // Ten full blocks of 0x55 filler, far more than the buffer keeps.
    const QByteArray block(TZuPolling::MaxReceiveBlock, '\x55');
    for (int i = 0; i < 10; ++i)
        rig.modbus.CommReceiveData(block);
    // Room for the answer and as much noise again as GetResponseData copies.
    QCOMPARE(rig.modbus.receiveBuffer().size(), 9 + RTULINK_MAX_RESPONSE_DATA);
    // Filler bytes in place of an answer are judged a bad frame.
    rig.runExchange();
    QCOMPARE(rig.modbus.responseResult(), int(rrBadFrame));
}

// Old rules allow 0x83 answers of up to 65534 bytes: 5000 registers give 10008 with the CRC.
void TestEngine::largeAnswerJudgedWhole()
{
    Rig rig(19200, 200, 3000);
    rig.modbus.SetProtocolVersion(pvOldFormat);
    rig.events.texts = {"01,83,00,00,13,88"};
    rig.modbus.StartQuery(false);
    // 6 header bytes (slave, function, two zero bytes, byte count 0x2710 = 10000) plus 10000 data
    // bytes plus 2 CRC bytes make 10008.
    QCOMPARE(rig.modbus.responseLength(), 10008);
    QByteArray frame = QByteArray::fromHex("018300002710");
    for (int i = 0; i < 5000; ++i) {
        frame.append(char(i >> 8));
        frame.append(char(i & 0xFF));
    }
    // Two 0x7F bytes precede the frame; the test still expects rrOk, and the buffer keeps all
    // 10010 bytes.
    const QByteArray answer = QByteArray("\x7f\x7f") + withCrc(frame);
    // Delivered in blocks of MaxReceiveBlock bytes, the last one shorter.
    for (qsizetype at = 0; at < answer.size(); at += TZuPolling::MaxReceiveBlock)
        rig.modbus.CommReceiveData(answer.mid(at, TZuPolling::MaxReceiveBlock));
    QCOMPARE(rig.modbus.receiveBuffer(), answer);
    rig.runExchange();
    QCOMPARE(rig.modbus.responseResult(), int(rrOk));
}

void TestEngine::receiveErrorMarksFrameBad()
{
    Rig rig(19200, 200, 3000);
    rig.events.texts = {read2};
    rig.modbus.StartQuery(false);
    // A parity error reported before a correct answer still makes the answer a bad frame.
    rig.modbus.CommReceiveError(ceRxParity);
    rig.modbus.CommReceiveData(answer2);
    rig.runExchange();
    QCOMPARE(rig.modbus.responseResult(), int(rrBadFrame));
}

void TestEngine::protocolDisabledFirstBlockEndsWindow()
{
    Rig rig(19200, 200, 3000);
    // With the protocol off, the text goes out as raw bytes with no CRC.
    rig.modbus.setProtocolEnabled(false);
    rig.events.texts = {"ABC"};
    rig.modbus.StartQuery(false);
    QCOMPARE(rig.io->written, (QList<QByteArray>{"ABC"}));
    QVERIFY(rig.io->fireStep()); // completion check: window opens (no transmit wait)
    // First 200 until the check, then 2800 to the end of the 3000 ms time-out.
    QCOMPARE(rig.io->stepWaits, (QList<int>{200, 2800}));
    // Any first block ends the window: the next wait is only the finishing 1 ms.
    rig.modbus.CommReceiveData("z");
    QCOMPARE(rig.io->stepWaits.last(), 1);
    rig.runExchange();
    QCOMPARE(rig.events.log.mid(rig.events.log.size() - 2),
             (QStringList{"AfterResponse", "QueryFinish"}));
}

void TestEngine::setPortNumClosesOnChange()
{
    Rig rig(19200, 200, 3000);
    // A fresh object reports port 0; changing the number closes an open port, while setting the
    // same number again leaves it open.
    QCOMPARE(rig.modbus.GetPortNum(), 0);
    rig.modbus.SetPortNum(3);
    QVERIFY(!rig.modbus.portOpen());
    QCOMPARE(rig.modbus.GetPortNum(), 3);
    QVERIFY(rig.modbus.OpenPort());
    rig.modbus.SetPortNum(3);
    QVERIFY(rig.modbus.portOpen());
}

// No application object: the engine is driven only through FakeIo, with no event loop.
QTEST_APPLESS_MAIN(TestEngine)
#include "tst_engine.moc"
