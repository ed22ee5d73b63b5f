// polling_bench: a utility's real main window (offscreen) polling its real-time page at a
// QueryInterval of 200 ms against the simulated meter at 19200 baud with wire emulation,
// through the real library. Built once per utility (POLLING_UTILITY selects the profile), it
// counts from inside the process, per exchange: the GUI thread's wake-ups, the layout passes
// (LayoutRequest events handled where a layout runs; those a label holder answers by comparing
// its label's hints are counted apart), the painted widgets, and the CPU time, and names the
// widgets that were laid out and painted most.
//
// Usage: polling_bench_<utility> [--seconds S] (measured span, default 20)
#include "comm.h"
#include "guiharness.h"
#include "labelholder.h"
#include "mainwindow.h"
#include "meterprocess.h"
#include "programdir.h"
#include "rtulinkbinding.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QSettings>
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

constexpr int QueryInterval = 200; // ms
constexpr int Baud = 19200;
constexpr int SettleMs = 2000; // polling before the span starts
constexpr double CpuGoalPercent = 1.0;

struct Profile
{
    const char *name;
    QStringList meterArgs;
    std::vector<std::pair<const char *, QVariant>> settings; // TestLink keys beyond the port's
};

// The same meters and settings as utility_bench.
const Profile profiles[] = {
    {"Orvex7100",
     {"--model", "7103", "--variant", "F", "--display", "1"},
     {{"DeviceType", QStringLiteral("Orvex 7103")},
      {"DeviceDisplay", 1},
      {"LanguageId", 31},
      {"DeviceTypeName", QStringLiteral("HF")}}},
    {"Orvex7200", {"--model", "7204", "--variant", "F"}, {{"DeviceType", "Orvex 7204"}}},
    {"Orvex5100",
     {"--model", "5103", "--display", "1"},
     {{"DeviceType", QStringLiteral("Orvex 5103")}, {"DeviceDisplay", 1}, {"LanguageId", 31}}},
};

const Profile &profile()
{
    for (const Profile &p : profiles) {
        if (QLatin1String(p.name) == QLatin1String(POLLING_UTILITY))
            return p;
    }
    std::abort();
}

// Runs the event loop for ms, with one timer of its own.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double clockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Class and object name; a widget without a name is named after its parent.
QString widgetName(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        return name + QLatin1Char(' ') + object->objectName();
    if (object->parent())
        name += QStringLiteral(" in ") + widgetName(object->parent());
    return name;
}

// Counts the layout passes and paint events the widgets handle, by widget.
class EventCounter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (counting && watched->isWidgetType()) {
            if (event->type() == QEvent::LayoutRequest) {
                // A label holder only compares its label's hints with those it passed on.
                if (dynamic_cast<LabelHolder *>(watched)) {
                    ++hintChecks;
                } else {
                    ++layouts;
                    ++layoutsBy[widgetName(watched)];
                }
            } else if (event->type() == QEvent::Paint) {
                ++paints;
                ++paintsBy[widgetName(watched)];
            }
        }
        return false;
    }

    bool counting = false;
    long layouts = 0;
    long hintChecks = 0;
    long paints = 0;
    QHash<QString, long> layoutsBy;
    QHash<QString, long> paintsBy;
};

void printMost(const char *title, const QHash<QString, long> &by, int exchanges)
{
    std::vector<std::pair<long, QString>> rows;
    for (auto it = by.constBegin(); it != by.constEnd(); ++it)
        rows.emplace_back(it.value(), it.key());
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a > b; });
    std::printf("  %s:%s\n", title, rows.empty() ? " none" : "");
    for (size_t i = 0; i < rows.size() && i < 12; ++i)
        std::printf("    %6.2f  %s\n", double(rows[i].first) / exchanges,
                    qPrintable(rows[i].second));
}

} // namespace

int main(int argc, char **argv)
{
    // A screen of utility_bench's Xvfb size: the status lines' shares of the maximized window
    // are those of a real desktop.
    QTemporaryDir screenDir;
    const QString screenFile = screenDir.filePath(QStringLiteral("screen.json"));
    {
        QFile file(screenFile);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280,
                      "height": 1024, "logicalDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--seconds"));
    const double seconds = at > 0 ? args.value(at + 1).toDouble() : 20.0;
    if (seconds <= 0 || seconds > 3600) {
        std::fprintf(stderr, "polling_bench: bad --seconds\n");
        return 2;
    }
    if (!loadRtulink()) {
        std::fprintf(stderr, "libRtulink could not be loaded\n");
        return 1;
    }
    const Profile &utility = profile();

    QTemporaryDir dir;
    setProgramDirectory(dir.path());
    {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("TestLink"));
        settings.setValue("PortNum", 1);
        settings.setValue("Baudrate", Baud);
        settings.setValue("Parity", 0);
        settings.setValue("StopBits", 0);
        settings.setValue("QueryInterval", QueryInterval);
        settings.setValue("DevAddr", 1);
        for (const auto &[key, value] : utility.settings)
            settings.setValue(QLatin1String(key), value);
    }
    bench::MeterProcess meter;
    QString error;
    if (!meter.start(QStringLiteral(METERSIM_PATH),
                     QStringList(utility.meterArgs)
                         << "--baud" << QString::number(Baud) << "--framing"
                         << "8N1",
                     error)) {
        std::fprintf(stderr, "metersim: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());

    auto window = std::make_unique<MainWindow>();
    bench::DialogAnswer answerDialog;
    window->showMaximized();
    if (!bench::waitFor([] { return portConnected && txFrameCount > 8; }, 60000)) {
        std::fprintf(stderr, "polling_bench: no connection\n");
        return 1;
    }
    idle(SettleMs);

    EventCounter counter;
    app.installEventFilter(&counter);
    long awakes = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     [&awakes] { ++awakes; });
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    const int framesBefore = txFrameCount;
    const int errorsBefore = responseErrorCount;
    const double wallBefore = clockSeconds(CLOCK_MONOTONIC);
    const double cpuBefore = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadBefore = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
    awakes = 0;
    counter.counting = true;
    idle(int(seconds * 1000));
    counter.counting = false;
    const double wall = clockSeconds(CLOCK_MONOTONIC) - wallBefore;
    const double cpu = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    const double threadCpu = clockSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    const int exchanges = txFrameCount - framesBefore;
    const int errors = responseErrorCount - errorsBefore;
    if (exchanges <= 0) {
        std::fprintf(stderr, "polling_bench: no exchange in the span\n");
        return 1;
    }
    const double percent = cpu / wall * 100.0;
    std::printf(
        "%s polling its real-time page (in process, offscreen 1280x1024), QueryInterval %d ms, "
        "%d baud 8N1 with wire emulation\n",
        utility.name, QueryInterval, Baud);
    std::printf("  load average %s\n", qPrintable(bench::loadAverage()));
    std::printf("  %d exchanges in %.1f s (%.1f ms each), %d answer errors\n", exchanges, wall,
                wall * 1000.0 / exchanges, errors);
    std::printf("  CPU %.2f %% of a core, %.3f ms per exchange (the GUI thread: %.3f ms)\n",
                percent, cpu * 1000.0 / exchanges, threadCpu * 1000.0 / exchanges);
    std::printf("  per exchange: %.2f wake-ups of the GUI thread (%.2f turns of its event loop), "
                "%.2f layout passes, %.2f painted widgets\n",
                double(after.ru_nvcsw - before.ru_nvcsw) / exchanges, double(awakes) / exchanges,
                double(counter.layouts) / exchanges, double(counter.paints) / exchanges);
    std::printf("  per exchange: %.2f labels' new texts checked against their room (no layout)\n",
                double(counter.hintChecks) / exchanges);
    printMost("layout passes per exchange, by widget", counter.layoutsBy, exchanges);
    printMost("paint events per exchange, by widget", counter.paintsBy, exchanges);
    std::printf("  goal: at most %.0f %% of a core: %s\n", CpuGoalPercent,
                percent <= CpuGoalPercent ? "met" : "NOT MET");
    app.removeEventFilter(&counter);
    window->on_actionDisconnect_triggered();
    bench::waitFor([] { return !portConnected; }, 60000);
    window.reset();
    meter.stop();
    setProgramDirectory(QString());
    return 0;
}
