/*
 * Runs one timed polling run with Qt SerialBus's RTU client. A Poller sets the client up from the
 * Line and RunPlan, connects to the pty, and runs a local event loop. In that loop, each reply's
 * finished handler judges the answer and schedules the next send, either at once or on the
 * query-interval grid. Sends are counted from zero: the send numbered warmup starts the measured
 * span, and the send numbered warmup plus exchanges stops it and quits the loop instead of
 * sending. A single-shot guard quits a stalled run, and exec writes the outcome into the caller's
 * RunResult.
 */
#include "qtmodbusclient.h"

#include <QEventLoop>
#include <QModbusDataUnit>
#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QSerialPort>
#include <QTimer>
#include <QVariant>

namespace bench {

namespace {

// Maps the framing's parity letter to Qt's enum; any letter other than 'E' or 'O' gives no parity.
QSerialPort::Parity qtParity(char parity)
{
    return parity == 'E'   ? QSerialPort::EvenParity
           : parity == 'O' ? QSerialPort::OddParity
                           : QSerialPort::NoParity;
}

// One run: a request goes out when the last answer is judged and the grid allows it; the span
// runs from the send that opens the first measured period to the send that closes the last.
class Poller
{
public:
    // Plan and Result are held by reference, so both must outlive the Poller; runQtModbusClient
    // keeps them alive for the whole exec.
    Poller(const Line &line, const RunPlan &plan, uint16_t firstValue, uint16_t lastValue,
           RunResult &result)
        : Plan(plan), FirstValue(firstValue), LastValue(lastValue), Result(result)
    {
        Client.setConnectionParameter(QModbusDevice::SerialBaudRateParameter, line.baud);
        Client.setConnectionParameter(QModbusDevice::SerialDataBitsParameter, line.dataBits());
        Client.setConnectionParameter(QModbusDevice::SerialParityParameter,
                                      qtParity(line.parity()));
        Client.setConnectionParameter(QModbusDevice::SerialStopBitsParameter, line.stopBits());
        Client.setTimeout(plan.timeoutMs);
        // With no retries, a lost or wrong answer is counted as failed rather than resent, so each
        // send is exactly one exchange.
        Client.setNumberOfRetries(0);
        Grid.setSingleShot(true);
        // A precise timer keeps each grid wait near its millisecond value instead of letting Qt
        // coarsen it.
        Grid.setTimerType(Qt::PreciseTimer);
        // The grid timer calls send() directly; scheduleNext arms it once per answered exchange.
        QObject::connect(&Grid, &QTimer::timeout, [this] { send(); });
    }

    void exec(const QString &ptyPath)
    {
        Client.setConnectionParameter(QModbusDevice::SerialPortNameParameter, ptyPath);
        if (!Client.connectDevice()) {
            Result.error = QStringLiteral("connectDevice: ") + Client.errorString();
            return;
        }
        // A stuck run ends after three times the time the whole run should take, and at
        // least 10 s.
        const int budgetMs = 10000 + 3 * (Plan.warmup + Plan.exchanges + 1) *
                                         std::max(Plan.queryInterval + 1, Plan.timeoutMs / 10);
        QTimer::singleShot(budgetMs, &Loop, &QEventLoop::quit);
        // Grid points are counted from the wall-clock time of the first send.
        Next = wallNow();
        send();
        Loop.exec();
        Client.disconnectDevice();
        // Done is set only by the closing send, so a loop ended by the guard timer leaves it
        // false.
        if (Result.error.isEmpty() && !Done)
            Result.error = QStringLiteral("the run did not finish in time");
        // The planned count is recorded even when the run stopped early; ok then depends on the
        // error text alone.
        Result.exchanges = Plan.exchanges;
        Result.ok = Result.error.isEmpty();
    }

private:
    void send()
    {
        // measuredSend is negative during warm-up. Example with warmup 3 and exchanges 10: sends 0
        // to 2 are warm-up, send 3 starts the clock, and send 13 stops it without issuing a
        // request.
        const int measuredSend = Sends - Plan.warmup;
        ++Sends;
        if (measuredSend == 0) {
            Start = Sample::now();
        } else if (measuredSend == Plan.exchanges) {
            // The closing send issues no request, so the span holds exactly Plan.exchanges whole
            // periods.
            Sample::now().since(Start, Result);
            Done = true;
            Loop.quit();
            return;
        }
        QModbusReply *reply = Client.sendReadRequest(
            QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, quint16(Plan.registers)), 1);
        // A request that cannot be issued ends the run at once with the client's error text.
        if (reply == nullptr) {
            Result.error = QStringLiteral("sendReadRequest: ") + Client.errorString();
            Loop.quit();
            return;
        }
        // Warm-up answers are still judged, but they do not add to the failed count.
        const bool measured = measuredSend >= 0;
        QObject::connect(reply, &QModbusReply::finished, [this, reply, measured] {
            // deleteLater only defers deletion to the event loop, so reading the reply below is
            // still valid.
            reply->deleteLater();
            const QModbusDataUnit unit = reply->result();
            // Only the first and last words are compared with the simulator's values; the words
            // between them are not checked.
            const bool good = reply->error() == QModbusDevice::NoError &&
                              unit.valueCount() == qsizetype(Plan.registers) &&
                              unit.value(0) == FirstValue &&
                              unit.value(Plan.registers - 1) == LastValue;
            if (measured && !good)
                ++Result.failed;
            // The run continues after a bad answer; only the guard timer or the closing send ends
            // it.
            scheduleNext();
        });
    }

    void scheduleNext()
    {
        // With an interval of zero or less, the next request goes out back to back, from inside
        // the finished handler.
        if (Plan.queryInterval <= 0) {
            send();
            return;
        }
        // Next advances one interval along the grid but never stays behind the clock. Example:
        // Next 10.000 s, interval 20 ms, now 10.035 s gives 10.035 s and a 0 ms wait; if now is
        // 10.005 s, it gives 10.020 s and a 15 ms wait.
        Next = std::max(Next + Plan.queryInterval / 1000.0, wallNow());
        // The clamp at zero covers the clock moving past Next between the two wallNow reads.
        Grid.start(std::max(0, int(std::lround((Next - wallNow()) * 1000.0))));
    }

    const RunPlan &Plan;
    uint16_t FirstValue;
    uint16_t LastValue;
    RunResult &Result;
    QModbusRtuSerialClient Client;
    QEventLoop Loop;
    QTimer Grid;
    Sample Start;
    double Next = 0;
    // Counts every send, including the closing one that issues no request.
    int Sends = 0;
    bool Done = false;
};

} // namespace

// Builds a Poller for one run on the calling thread and returns the result it filled.
RunResult runQtModbusClient(const QString &ptyPath, const Line &line, const RunPlan &plan,
                            uint16_t firstValue, uint16_t lastValue)
{
    RunResult result;
    Poller(line, plan, firstValue, lastValue, result).exec(ptyPath);
    return result;
}

} // namespace bench
