// The library, loaded by bare name, against the simulated meter on a pseudo-terminal.
#include "metersimprocess.h"
#include "rtulinkapi.h"

#include <QElapsedTimer>
#include <QTest>

// All tests share one RtulinkApi, loaded once by initTestCase; each test starts its own simulator
// process and creates its own handle.
class TestEndToEnd : public QObject
{
    Q_OBJECT
    RtulinkApi api;

    // Filled by runOne only when the exchange reached QueryFinish.
    struct Exchange
    {
        QStringList tail; // the events after QueryData, SendData and RecvData
        uint32_t result = 0;
        int recvBlocks = 0;
    };

    // One exchange (StartQuery non-continuous) of `query` against a running simulator.
    // The time-out is long for an answer that comes: a simulator on a loaded machine may take
    // a while to send it.
    bool runOne(MeterSimProcess &sim, const QByteArray &query, Exchange &out, int parity = 2,
                int timeout = 10000)
    {
        // The pty path goes into RTULINK_COM3 before the handle is created, and the handle is then
        // set to port number 3.
        qputenv("RTULINK_COM3", sim.ptyPath().toLocal8Bit());
        const RtuHandle h = api.CreateObject();
        // The log lives on this stack frame; every path below reaches detach before returning, so
        // no callback is left pointing at it.
        CallbackLog events;
        events.attach(api, h);
        events.queue = {query};
        api.SetPortNum(h, 3);
        api.SetBaudrate(h, 19200);
        api.SetParity(h, uint32_t(parity));
        api.SetQueryInterval(h, 50);
        api.SetQueryTimeout(h, timeout);
        // Short-circuit: a failed OpenPort skips StartQuery, and 0 asks for one exchange only. The
        // wait ends as soon as QueryFinish is logged, or after patience::eventMs.
        bool ok =
            api.OpenPort(h) && api.StartQuery(h, 0) &&
            QTest::qWaitFor([&] { return events.log.contains("QueryFinish"); }, patience::eventMs);
        if (ok) {
            // QueryData and SendData are dropped, RecvData lines are only counted since an answer
            // may come in any number of blocks, and the rest keeps its order, so a good read
            // leaves {"Words 1 256 10,11", "AfterResponse", "QueryFinish"}.
            for (const QString &line : events.log) {
                if (line.startsWith("RecvData"))
                    ++out.recvBlocks;
                else if (line != "QueryData" && !line.startsWith("SendData"))
                    out.tail << line;
            }
            out.result = api.GetResponseResult(h);
        }
        // Detached before DestroyObject, so any callback raised while the handle is destroyed is
        // dropped rather than logged.
        CallbackLog::detach(h);
        api.DestroyObject(h);
        return ok;
    }

private slots:
    void initTestCase()
    {
        // On failure the message joins the loader's error text with the names that did not
        // resolve.
        QVERIFY2(api.load(), qPrintable(api.library.errorString() + api.missing.join(' ')));
    }

    void exchanges_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<uint>("result");

        // Holding registers 0x0100 and 0x0101 hold 10 and 11, coils 5, 6 and 7 hold 1, 0 and 1;
        // the rows below read or write these.
        const QStringList regs = {"--set", "hr:0x0100=10", "--set", "hr:0x0101=11",
                                  "--set", "coil:5=1",     "--set", "coil:6=0",
                                  "--set", "coil:7=1"};
        // A judged answer ends with AfterResponse then QueryFinish; a bad or missing one adds
        // ResponseError first. An exception answer gets the ok ending.
        const QStringList ok = {"AfterResponse", "QueryFinish"};
        const QStringList bad = {"ResponseError", "AfterResponse", "QueryFinish"};
        // Reads the two registers at 0x0100, which the callback reports with start 256 in decimal.
        QTest::newRow("03 read") << regs << "" << QByteArray("01,03,01,00,00,02")
                                 << QStringList{"Words 1 256 10,11"} + ok << uint(rrOk);
        QTest::newRow("01 read") << regs << "" << QByteArray("01,01,00,05,00,03")
                                 << QStringList{"Bits 1 5 1,0,1"} + ok << uint(rrOk);
        // Forces coil 6 with FF00.
        QTest::newRow("05 write") << regs << "" << QByteArray("01,05,00,06,FF,00")
                                  << QStringList{"Single 1 6 65280"} + ok << uint(rrOk);
        // Writes 7 and 8 into the two registers at 0x0100; the callback reports only start and
        // count.
        QTest::newRow("10 write") << regs << "" << QByteArray("01,10,01,00,00,02,04,00,07,00,08")
                                  << QStringList{"Multiple 1 256 2"} + ok << uint(rrOk);
        // Reads one register at 0x7F00, which the set-up does not define; the expected answer is
        // exception code 2 with result rrException.
        QTest::newRow("exception") << regs << "" << QByteArray("01,03,7F,00,00,01")
                                   << QStringList{"Exception 1 2"} + ok << uint(rrException);
        // The fault commands change only how the simulator answers; the expected events match the
        // clean read.
        QTest::newRow("noise before frame")
            << regs << "fault noise:3" << QByteArray("01,03,01,00,00,02")
            << QStringList{"Words 1 256 10,11"} + ok << uint(rrOk);
        QTest::newRow("split answer") << regs << "fault split:3" << QByteArray("01,03,01,00,00,02")
                                      << QStringList{"Words 1 256 10,11"} + ok << uint(rrOk);
        QTest::newRow("bad crc") << regs << "fault badcrc" << QByteArray("01,03,01,00,00,02") << bad
                                 << uint(rrBadFrame);
        QTest::newRow("no answer") << regs << "fault noanswer" << QByteArray("01,03,01,00,00,02")
                                   << bad << uint(rrNoResponse);
        // A simulator serving slaves 1 and 7; register 0 of slave 7 is never set and reads as 0.
        QTest::newRow("second slave")
            << QStringList{"--slave", "1", "--slave", "7", "--lenient"} << ""
            << QByteArray("07,03,00,00,00,01") << QStringList{"Words 7 0 0"} + ok << uint(rrOk);
    }

    void exchanges()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, fault);
        QFETCH(QByteArray, query);
        QFETCH(QStringList, tail);
        QFETCH(uint, result);

        MeterSimProcess sim;
        QVERIFY(sim.start(simArgs));
        // Each fault command must be acknowledged with OK before the exchange starts.
        if (!fault.isEmpty())
            QCOMPARE(sim.command(fault), QStringLiteral("OK"));
        Exchange ex;
        // An answer that never comes holds the exchange for the whole time-out.
        const bool silent = fault == QLatin1String("fault noanswer");
        // The silent row gets a 1000 ms time-out instead of 10000, so it ends in about a second.
        QVERIFY(runOne(sim, query, ex, 2, silent ? 1000 : 10000));
        QCOMPARE(ex.tail, tail);
        QCOMPARE(ex.result, result);
        // Only the split row checks the block count: its answer must arrive in at least two
        // RecvData blocks.
        if (QTest::currentDataTag() == QLatin1String("split answer"))
            QVERIFY(ex.recvBlocks >= 2);
    }

    void writesReachTheMeter()
    {
        MeterSimProcess sim;
        QVERIFY(sim.start({"--lenient"}));
        Exchange ex;
        // 0x1234 and 0xABCD go into 0x0200 and 0x0201; the simulator reports them in decimal as
        // 4660 and 43981.
        QVERIFY(runOne(sim, "01,10,02,00,00,02,04,12,34,AB,CD", ex));
        QCOMPARE(sim.command("get hr 0x0200 2"), QStringLiteral("VALUE 4660 43981"));
        QVERIFY(runOne(sim, "01,05,00,09,FF,00", ex));
        QCOMPARE(sim.command("get coil 9"), QStringLiteral("VALUE 1"));
        // At least the two write requests must have reached the simulator.
        QVERIFY(sim.requests().size() >= 2);
    }

    // Real runs of the timeline, with upper bounds that only catch a cycle that stopped (a
    // loaded machine stretches any period): an answered exchange never comes sooner than one
    // query interval after the previous send, an unanswered one holds the cycle for the whole
    // time-out.
    void timelineOnTheLine_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("atLeast");
        // Answered, each send follows the previous one by at least the 100 ms interval;
        // unanswered, the 300 ms time-out is longer than the 50 ms interval and sets the floor.
        QTest::newRow("answered") << "" << 100 << 1000 << 100;
        QTest::newRow("unanswered") << "fault noanswer" << 50 << 300 << 300;
    }

    void timelineOnTheLine()
    {
        QFETCH(QString, fault);
        QFETCH(int, interval);
        QFETCH(int, timeout);
        QFETCH(int, atLeast);
        MeterSimProcess sim;
        QVERIFY(sim.start({"--lenient"}));
        if (!fault.isEmpty())
            QCOMPARE(sim.command(fault), QStringLiteral("OK"));
        qputenv("RTULINK_COM3", sim.ptyPath().toLocal8Bit());
        const RtuHandle h = api.CreateObject();
        CallbackLog events;
        events.attach(api, h);
        QList<qint64> sends;
        QElapsedTimer clock;
        clock.start();
        // Runs inside every callback. Because queryData takes its text before logging, the refill
        // here serves the next QueryData; the first one finds the queue empty.
        events.hook = [&](const QString &what) {
            if (what == "QueryData")
                events.queue = {"01,03,00,00,00,01"};
            // Each send is stamped with milliseconds since the clock started; the periods below
            // are differences of adjacent stamps.
            if (what.startsWith("SendData"))
                sends << clock.elapsed();
        };
        api.SetPortNum(h, 3);
        api.SetBaudrate(h, 19200);
        api.SetQueryInterval(h, interval);
        api.SetQueryTimeout(h, timeout);
        QVERIFY(api.OpenPort(h));
        QVERIFY(api.StartQuery(h, 1));
        // Five sends give four periods to check.
        QTRY_VERIFY_WITH_TIMEOUT(sends.size() >= 5, patience::eventMs);
        for (qsizetype i = 1; i < sends.size(); ++i) {
            const qint64 period = sends[i] - sends[i - 1];
            QVERIFY2(period >= atLeast && period < atLeast + 10000,
                     qPrintable(QStringLiteral("period %1 ms").arg(period)));
        }
        CallbackLog::detach(h);
        api.DestroyObject(h);
    }

    // A pty drops the parity bit; even and no parity both exchange.
    void parityOnPty_data()
    {
        QTest::addColumn<int>("parity");
        QTest::newRow("even") << 2;
        QTest::newRow("none") << 0;
        // The odd row, too, expects rrOk.
        QTest::newRow("odd") << 1;
    }

    void parityOnPty()
    {
        QFETCH(int, parity);
        MeterSimProcess sim;
        QVERIFY(sim.start({"--lenient"}));
        Exchange ex;
        QVERIFY(runOne(sim, "01,03,00,00,00,01", ex, parity));
        QCOMPARE(ex.result, uint32_t(rrOk));
    }
};

// Creates a QCoreApplication without a GUI; qWaitFor and the QTRY waits process its events while
// they wait.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
