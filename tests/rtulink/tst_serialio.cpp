// The engine's Qt platform layer on a pseudo-terminal: received bytes joined into blocks and
// line errors taken from the kernel's counters, here from a stand-in for the ioctl.
#include "patience.h"
#include "ptypeer.h"
#include "qtengineio.h"
#include "zumodbus.h"

#include <QTest>

using namespace rtulink;

namespace {

QByteArray withCrc(QByteArray frame)
{
    const int crc = Crc16(reinterpret_cast<const uint8_t *>(frame.constData()), int(frame.size()));
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));
    return frame;
}

class Recorder : public ModbusEvents
{
public:
    QList<QByteArray> texts;
    QStringList log;
    void onQueryData(QByteArray &text) override
    {
        if (!texts.isEmpty())
            text = texts.takeFirst();
    }
    void onRecvData(const QByteArray &b) override { log << "RecvData " + b.toHex(' '); }
    void onAfterResponse() override { log << QStringLiteral("AfterResponse"); }
};

// The kernel's counters as the test sets them; `available` false acts like a pty.
struct FakeCounters
{
    LineCounters counters;
    bool available = true;
    LineCounterReader reader()
    {
        return [this](int, LineCounters &out) {
            out = counters;
            return available;
        };
    }
};

struct Master
{
    PtyPeer peer;
    FakeCounters kernel;
    Recorder events;
    TZuModbus modbus{std::make_unique<QtEngineIo>(kernel.reader())};

    explicit Master(int parity)
    {
        qputenv("RTULINK_COM8", peer.path.toLocal8Bit());
        modbus.setEvents(&events);
        modbus.SetPortNum(8);
        modbus.SetBaudrate(19200);
        modbus.SetParity(parity);
        modbus.setQueryInterval(20);
        modbus.setQueryTimeout(5000);
    }
    ~Master() { modbus.setEvents(nullptr); }
};

const QByteArray read2 = "01,03,00,00,00,02";
const QByteArray answer2 = withCrc(QByteArray::fromHex("010304000A000B"));

} // namespace

Q_DECLARE_METATYPE(rtulink::LineCounters)

class TestSerialIo : public QObject
{
    Q_OBJECT
private slots:
    void lineErrorsFromCounters_data();
    void lineErrorsFromCounters();
};

// Counters that move while the answer arrives make it bad under the GB rules; parity errors
// only while parity checking is on (GB rules with a parity bit).
void TestSerialIo::lineErrorsFromCounters_data()
{
    QTest::addColumn<int>("parity");
    QTest::addColumn<bool>("available");
    QTest::addColumn<LineCounters>("delta");
    QTest::addColumn<int>("result");

    LineCounters parityError;
    parityError.parity = 1;
    LineCounters framingError;
    framingError.frame = 2;
    LineCounters overrun;
    overrun.overrun = 1;
    QTest::newRow("no change") << 2 << true << LineCounters{} << int(rrOk);
    QTest::newRow("parity, checked") << 2 << true << parityError << int(rrBadFrame);
    QTest::newRow("parity, not checked") << 0 << true << parityError << int(rrOk);
    QTest::newRow("framing, no parity") << 0 << true << framingError << int(rrBadFrame);
    QTest::newRow("overrun") << 2 << true << overrun << int(rrBadFrame);
    QTest::newRow("device without counters") << 2 << false << framingError << int(rrOk);
}

void TestSerialIo::lineErrorsFromCounters()
{
    QFETCH(int, parity);
    QFETCH(bool, available);
    QFETCH(LineCounters, delta);
    QFETCH(int, result);

    Master m(parity);
    QVERIFY(m.peer.ok());
    m.kernel.available = available;
    m.kernel.counters.parity = 7; // counts from before the port was opened
    m.kernel.counters.frame = 3;
    QVERIFY(m.modbus.OpenPort());
    m.events.texts = {read2};
    QVERIFY(m.modbus.StartQuery(false));
    QTRY_COMPARE_WITH_TIMEOUT(m.peer.received.size(), qsizetype(8), patience::eventMs);

    m.kernel.counters.parity += delta.parity;
    m.kernel.counters.frame += delta.frame;
    m.kernel.counters.overrun += delta.overrun;
    m.peer.send(answer2);
    QTRY_VERIFY_WITH_TIMEOUT(m.events.log.contains("AfterResponse"), patience::eventMs);
    QCOMPARE(m.modbus.responseResult(), result);
    QCOMPARE(m.modbus.frameError(), result == rrBadFrame);
}

QTEST_GUILESS_MAIN(TestSerialIo)
#include "tst_serialio.moc"
