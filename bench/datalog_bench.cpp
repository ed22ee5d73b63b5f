// datalog_bench: the Orvex7100 data-log page reading the simulated meter's log 1 (three
// columns, 13 records per window) through the real library, offscreen.
//
// 1. 1000 records at 19200 baud 8E1 with wire emulation, at QueryInterval 0 and 200: the time
//    of the read against what the exchange timeline allows for its exchanges (goal: within 5 %).
// 2. 64000 records with the simulator answering at once (115200 baud, QueryInterval 0), which
//    measures the program's own cost: time per window, peak memory with the rows in the table
//    (goal under 150 MB), the longest stretch the GUI thread spends away from its event loop
//    (goal under 50 ms), and the export of the rows (goal under 1 s).
//
// Usage: datalog_bench [--records64000-only | --records1000-only] [--own-records N]
#include "comm.h"
#include "datalogpage.h"
#include "datalogrecords.h"
#include "guiharness.h"
#include "mainwindow.h"
#include "meterprocess.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "timeline.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int WaitMs = 600000;
constexpr int WindowRecords = 13; // three columns: 120 / (3 + 2 * 3)
constexpr int WindowRegisters = 124;
constexpr int ListRegisters = 118;
constexpr int WindowRequestBytes = 9 + 8; // function 10 with four registers
constexpr int WriteAnswerBytes = 8;

long kilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// CPU time of this process so far (both threads' user and system time).
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The library's period of one exchange whose request takes requestBytes and whose answer is
// on the line answerBytes later, as the timeline counts it.
double periodMs(const bench::Line &line, int queryInterval, int requestBytes, int answerBytes)
{
    const int g = bench::silentIntervalMs(line.baud);
    const double check =
        std::max(double(bench::txTimeMs(line.baud, requestBytes)), double(queryInterval - g));
    return std::max(check, bench::wireTimeMs(line, requestBytes, answerBytes)) + 1.0 + g;
}

struct Setup
{
    bench::Line line;
    int queryInterval;
    int records;
    int mode; // the page's read mode
};

// The longest times between two turns of the event loop, taken from a 1 ms timer, each with
// the table's row count at its end (where in the read it came).
class BusyWatch
{
public:
    struct Stretch
    {
        qint64 ms;
        qint64 cpuMs; // the GUI thread's own CPU time in it; the rest it waited for a core
        int rows;
    };

    explicit BusyWatch(std::function<int()> rows) : rowsNow(std::move(rows))
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 ms = (now - last) / 1000000;
            const qint64 cpu = threadCpuNs();
            const qint64 cpuMs = (cpu - lastCpu) / 1000000;
            last = now;
            lastCpu = cpu;
            if (longest.size() < Kept || ms > longest.back().ms) {
                if (longest.size() == Kept)
                    longest.pop_back();
                longest.push_back({ms, cpuMs, rowsNow()});
                std::sort(longest.begin(), longest.end(),
                          [](const Stretch &a, const Stretch &b) { return a.ms > b.ms; });
            }
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        lastCpu = threadCpuNs();
        longest.clear();
        timer.start();
    }
    std::vector<Stretch> stop()
    {
        timer.stop();
        return longest;
    }

private:
    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    static constexpr size_t Kept = 5;
    std::function<int()> rowsNow;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastCpu = 0;
    std::vector<Stretch> longest;
};

struct Result
{
    bool ok = false;
    double readMs = 0;
    long peakKb = 0;
    long beforeKb = 0;
    std::vector<BusyWatch::Stretch> longestBusy; // longest first
    double cpuMs = 0;
    double exportMs = 0;
    int rows = 0;
};

Result run(const Setup &setup, bool exportRows)
{
    Result result;
    QTemporaryDir dir;
    setProgramDirectory(dir.path());
    {
        QSettings settings(dir.filePath(QStringLiteral("Appconfig.user")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("TestLink/QueryInterval"), setup.queryInterval);
        settings.setValue(QStringLiteral("TestLink/Baudrate"), setup.line.baud);
        settings.setValue(QStringLiteral("TestLink/Parity"), 0); // even
    }
    QStringList args = {
        "--model", "7104",        "--framing", QString::fromStdString(setup.line.framing),
        "--set",   "hr:0xEF00=0", "--set",     QStringLiteral("hr:0xEF01=%1").arg(setup.records)};
    if (setup.line.wire)
        args << "--baud" << QString::number(setup.line.baud);
    bench::MeterProcess meter;
    QString error;
    if (!meter.start(QStringLiteral(METERSIM_PATH), args, error)) {
        std::fprintf(stderr, "metersim: %s\n", qPrintable(error));
        return result;
    }
    qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());

    auto window = std::make_unique<MainWindow>();
    bench::DialogAnswer answerDialog;
    window->show();
    if (!bench::waitFor([] { return portConnected && modelIndex == 4; }, 60000)) {
        std::fprintf(stderr, "no connection\n");
        return result;
    }
    // The connection dialog offers up to 38400 baud; the library takes a faster rate on the
    // open port.
    if (const RtulinkApi *api = rtulinkApi())
        api->SetBaudrate(rtulinkHandle, setup.line.baud);
    window->requestPage(Orvex7100::DataLog);
    bench::waitFor([&window] { return window->shownPageKind() == Orvex7100::DataLog; }, 60000);
    QWidget *page = window->shownPage();
    auto *table = page->findChild<QTableWidget *>(QStringLiteral("dataTableWidget"));
    const QString used = QString::number(setup.records);
    bench::waitFor(
        [page, &used] {
            return page->findChild<QLabel *>(QStringLiteral("usedR1Label"))->text() == used;
        },
        WaitMs);

    page->findChild<QComboBox *>(QStringLiteral("recordsNumComboBox"))->setCurrentIndex(setup.mode);
    page->findChild<QSpinBox *>(QStringLiteral("startRNSpinBox"))->setValue(1);
    result.beforeKb = kilobytes("VmRSS");
    BusyWatch busy([table] { return table->rowCount(); });
    busy.start();
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = cpuMs();
    page->findChild<QPushButton *>(QStringLiteral("readButton"))->click();
    bench::waitFor([] { return !dataLogState().reading; }, WaitMs);
    result.readMs = double(clock.nsecsElapsed()) / 1e6;
    result.cpuMs = cpuMs() - cpuBefore;
    result.longestBusy = busy.stop();
    result.rows = table->rowCount();
    result.peakKb = kilobytes("VmHWM");

    if (exportRows) {
        QElapsedTimer exportClock;
        exportClock.start();
        QString reason;
        DataLogRecords::writeExport(dir.filePath(QStringLiteral("log.csv")),
                                    QStringLiteral("Data Log 1 (1~64000)"), *table, &reason);
        result.exportMs = double(exportClock.nsecsElapsed()) / 1e6;
    }
    table->setRowCount(0);
    window->on_actionDisconnect_triggered();
    bench::waitFor([] { return !portConnected; }, 60000);
    window->close();
    window.reset();
    meter.stop();
    setProgramDirectory(QString());
    result.ok = result.rows == setup.records;
    return result;
}

void timelineRun(int queryInterval)
{
    const Setup setup{{19200, "8E1", true}, queryInterval, 1000, 1};
    const int windows = (setup.records + WindowRecords - 1) / WindowRecords;
    // The running status poll, the register list, the window request, then the windows.
    const double allowed =
        periodMs(setup.line, queryInterval, bench::RequestBytes, bench::answerBytes(48)) +
        periodMs(setup.line, queryInterval, bench::RequestBytes,
                 bench::answerBytes(ListRegisters)) +
        periodMs(setup.line, queryInterval, WindowRequestBytes, WriteAnswerBytes) +
        windows * periodMs(setup.line, queryInterval, bench::RequestBytes,
                           bench::answerBytes(WindowRegisters));
    const Result r = run(setup, false);
    std::printf("1000 records, 19200 8E1 wire, QueryInterval %3d: %s  read %8.0f ms  timeline "
                "%8.0f ms  (%+.1f %%, goal within 5 %%)\n",
                queryInterval, r.ok ? "ok  " : "FAIL", r.readMs, allowed,
                (r.readMs / allowed - 1.0) * 100.0);
}

void ownCostRun(int records)
{
    const Setup setup{{115200, "8E1", false}, 0, records, 2};
    const int windows = (setup.records + WindowRecords - 1) / WindowRecords;
    const Result r = run(setup, true);
    std::printf("%d records, no wire, QueryInterval 0: %s  %d rows in %.1f s, %.2f ms per "
                "window (%d windows)\n",
                setup.records, r.ok ? "ok" : "FAIL", r.rows, r.readMs / 1000.0, r.readMs / windows,
                windows);
    std::printf("  CPU %.2f ms per window (both threads, the library's included)\n",
                r.cpuMs / windows);
    std::printf("  peak memory %.1f MB (%.1f MB before the read; goal under 150 MB)\n",
                double(r.peakKb) / 1024.0, double(r.beforeKb) / 1024.0);
    const qint64 longest = r.longestBusy.empty() ? 0 : r.longestBusy.front().ms;
    std::printf("  longest GUI-thread stretch away from the event loop %lld ms (goal under 50 ms: "
                "%s); the longest, with the GUI thread's CPU time in it and the rows in the "
                "table then:",
                static_cast<long long>(longest), longest < 50 ? "met" : "NOT MET");
    for (const BusyWatch::Stretch &stretch : r.longestBusy)
        std::printf(" %lld ms (CPU %lld ms, %d rows);", static_cast<long long>(stretch.ms),
                    static_cast<long long>(stretch.cpuMs), stretch.rows);
    std::printf("\n  load average %s\n", qPrintable(bench::loadAverage()));
    std::printf("  export of %d rows %.0f ms (goal under 1000 ms)\n", r.rows, r.exportMs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!loadRtulink()) {
        std::fprintf(stderr, "libRtulink could not be loaded\n");
        return 1;
    }
    std::printf("datalog_bench, load average %s\n", qPrintable(bench::loadAverage()));
    const QStringList args = app.arguments();
    if (!args.contains(QStringLiteral("--records64000-only"))) {
        timelineRun(0);
        timelineRun(200);
    }
    const qsizetype at = args.indexOf(QStringLiteral("--own-records"));
    const int records = at > 0 ? args.value(at + 1).toInt() : 64000;
    if (!args.contains(QStringLiteral("--records1000-only")))
        ownCostRun(records);
    return 0;
}
