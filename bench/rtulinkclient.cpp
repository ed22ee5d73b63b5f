/*
 * Drives one polling run through the dynamically loaded Rtulink library. load resolves every
 * export listed by RTULINK_EXPORTS. run points logical port 9 at the pty through an environment
 * variable, creates a library object and registers plain-function callbacks. It then spins a local
 * event loop until the library reports that the cycle finished or a guard timer fires. The
 * callbacks reach the run's state only through the file-level pointer current, so one run at a
 * time can be active, and run sets current before any callback is registered.
 */
#include "rtulinkclient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <dlfcn.h>
#include <functional>

namespace bench {

namespace {

constexpr int Port = 9; // any logical port: RTULINK_COM9 points it at the simulator's pty

// State of the run under way; the library's callbacks are plain functions.
struct Run
{
    const RunPlan *plan = nullptr;
    QByteArray query;
    uint16_t firstValue = 0;
    uint16_t lastValue = 0;
    RunResult *result = nullptr;
    std::function<void()> stop; // ends the cycle after the exchange under way

    int sends = 0; // queries written so far
    bool measuring = false;
    Sample start;
    bool answered = false; // the current exchange got the expected words
    int blocks = 0;        // received blocks while measuring
    bool finished = false;
    QEventLoop *loop = nullptr;
};

// Set by run before the callbacks are registered and cleared after the object is destroyed; the
// callbacks dereference it without checking.
Run *current = nullptr;

void RTULINK_CALL queryData(RtuHandle, char *buffer, uint16_t *length)
{
    // The query text is cut to RTULINK_QUERY_TEXT_SIZE bytes and no terminator is written; the
    // length tells the library where it ends.
    const qsizetype n = std::min<qsizetype>(current->query.size(), RTULINK_QUERY_TEXT_SIZE);
    memcpy(buffer, current->query.constData(), size_t(n));
    *length = uint16_t(n);
}

// The span runs from the send that opens the first measured period to the send that closes
// the last one, so it holds whole exchanges only.
void RTULINK_CALL sendData(RtuHandle, const uint8_t *, int32_t)
{
    Run &r = *current;
    // This counts sends as the Qt poller does, but here the closing send's request still goes out.
    // stop ends the cycle after that exchange, and clearing measuring keeps it out of the failed
    // and block counts.
    const int measuredSend = r.sends - r.plan->warmup;
    ++r.sends;
    if (measuredSend == 0) {
        r.measuring = true;
        r.start = Sample::now();
    } else if (measuredSend == r.plan->exchanges) {
        Sample::now().since(r.start, *r.result);
        // exchanges is set only here, so a run that never reaches the closing send keeps 0 and is
        // not reported as ok.
        r.result->exchanges = r.plan->exchanges;
        r.measuring = false;
        r.stop();
    }
}

void RTULINK_CALL recvData(RtuHandle, const uint8_t *, int32_t)
{
    if (current->measuring)
        ++current->blocks;
}

void RTULINK_CALL f03(RtuHandle, uint32_t slave, uint32_t start, const uint16_t *values,
                      int32_t count)
{
    Run &r = *current;
    // Slave and start are masked to their 8- and 16-bit fields. Because count must equal plan
    // registers (at least 2), values[count - 1] is a checked index.
    r.answered = (slave & 0xFF) == 1 && (start & 0xFFFF) == 0 && count == r.plan->registers &&
                 values[0] == r.firstValue && values[count - 1] == r.lastValue;
}

// Raised last for every judged exchange.
void RTULINK_CALL afterResponse(RtuHandle)
{
    Run &r = *current;
    if (r.measuring && !r.answered)
        ++r.result->failed;
    // The reset means an exchange that never raised the F03 callback counts as failed.
    r.answered = false;
}

void RTULINK_CALL queryFinish(RtuHandle)
{
    current->finished = true;
    current->loop->quit();
}

} // namespace

bool RtulinkClient::load(QString &error)
{
    if (!Library.load()) {
        error = Library.errorString();
        return false;
    }
    QStringList missing;
// For each export, resolves the symbol by name, casts it to its pointer type and collects missing
// names, so that all of them are reported at once.
#define BENCH_RESOLVE(name, result, args)                                                          \
    F.name = reinterpret_cast<Pfn_##name>(Library.resolve(#name));                                 \
    if (!F.name)                                                                                   \
        missing << QStringLiteral(#name);
    RTULINK_EXPORTS(BENCH_RESOLVE)
#undef BENCH_RESOLVE
    if (!missing.isEmpty()) {
        error = QStringLiteral("missing exports: ") + missing.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

QString RtulinkClient::loadedFrom() const
{
    // dladdr on a resolved export gives the path of the file actually loaded; without
    // CreateObject, the result is an empty string.
    Dl_info info{};
    if (F.CreateObject && dladdr(reinterpret_cast<void *>(F.CreateObject), &info) != 0 &&
        info.dli_fname)
        return QString::fromLocal8Bit(info.dli_fname);
    return {};
}

RunResult RtulinkClient::run(const QString &ptyPath, const Line &line, const RunPlan &plan,
                             uint16_t firstValue, uint16_t lastValue)
{
    RunResult result;
    // The variable, here RTULINK_COM9, is set before the object is created and the port is opened.
    qputenv("RTULINK_COM" + QByteArray::number(Port), ptyPath.toLocal8Bit());

    const RtuHandle h = F.CreateObject();
    if (h == 0) {
        result.error = QStringLiteral("CreateObject failed");
        return result;
    }
    QEventLoop loop;
    Run r;
    r.plan = &plan;
    // Example: 34 registers give "01,03,00,00,00,22", slave 1, function 03, start 0 and the count
    // in hex bytes.
    r.query = QByteArrayLiteral("01,03,00,00,") +
              QByteArray::number(plan.registers >> 8, 16).rightJustified(2, '0').toUpper() + ',' +
              QByteArray::number(plan.registers & 0xFF, 16).rightJustified(2, '0').toUpper();
    r.firstValue = firstValue;
    r.lastValue = lastValue;
    r.result = &result;
    // Captures h and F by reference; both stay valid while this frame runs the loop.
    r.stop = [&] { F.StopQuery(h); };
    r.loop = &loop;
    current = &r;

    F.SetOnQueryData(h, &queryData);
    F.SetOnSendData(h, &sendData);
    F.SetOnRecvData(h, &recvData);
    F.SetOnF03Response(h, &f03);
    F.SetOnAfterResponse(h, &afterResponse);
    F.SetOnQueryFinish(h, &queryFinish);
    F.SetPortNum(h, Port);
    F.SetBaudrate(h, line.baud);
    F.SetDataBits(h, uint32_t(line.dataBits()));
    // Even parity is passed as 2, odd as 1 and none as 0; two stop bits as 2 and one stop bit as
    // 0.
    F.SetParity(h, line.parity() == 'E' ? 2 : line.parity() == 'O' ? 1 : 0);
    F.SetStopBits(h, line.stopBits() == 2 ? 2 : 0);
    F.SetFrameInterval(h, 0);
    F.SetQueryInterval(h, plan.queryInterval);
    F.SetQueryTimeout(h, plan.timeoutMs);

    // A stuck run ends after three times the time the whole run should take, and at least 10 s.
    const int budgetMs = 10000 + 3 * (plan.warmup + plan.exchanges + 1) *
                                     std::max(plan.queryInterval + 1, plan.timeoutMs / 10);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);

    // Every path, including a failed open or start, falls through to terminate, close and destroy
    // the object.
    if (!F.OpenPort(h)) {
        result.error = QStringLiteral("OpenPort failed on ") + ptyPath;
    } else if (!F.StartQuery(h, -1)) {
        result.error = QStringLiteral("StartQuery failed");
    } else {
        guard.start(budgetMs);
        loop.exec();
        if (!r.finished)
            result.error = QStringLiteral("the cycle did not finish in time");
    }
    F.TerminateQuery(h);
    F.ClosePort(h);
    F.DestroyObject(h);
    QCoreApplication::processEvents(); // lets the object go
    current = nullptr;

    // Blocks are averaged over measured exchanges, and the value is 0 when none completed.
    result.recvBlocks = result.exchanges > 0 ? double(r.blocks) / result.exchanges : 0;
    // ok also requires the full planned count, since exchanges is set only by the closing send.
    result.ok = result.error.isEmpty() && result.exchanges == plan.exchanges;
    if (result.error.isEmpty() && !result.ok)
        result.error = QStringLiteral("too few exchanges");
    return result;
}

} // namespace bench
