// Polling benchmark: Rtulink, loaded by bare name as the utilities load it, reads holding
// registers continuously from the simulated meter over a pty with wire-time emulation, at
// several query intervals and line speeds; libmodbus's RTU master (a blocking loop) and Qt
// SerialBus's RTU client (an event loop, as Rtulink's callers run) take turns with it against
// the same simulator. Prints one row per setting and client and whether the goals are met.
#include "meterprocess.h"
#include "modbusclient.h"
#include "qtmodbusclient.h"
#include "rtulinkclient.h"
#include "timeline.h"

#include <QAbstractEventDispatcher>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <cstdio>
#include <vector>

#ifndef METERSIM_PATH
// Default simulator program, used as the --metersim default when the build defines no path.
#define METERSIM_PATH "metersim"
#endif

namespace {

using namespace bench;

// Values the simulator holds in the first and last register read, so that both clients check
// that the words came through.
constexpr uint16_t FirstValue = 7100;
// meterArgs places FirstValue in register 0 and LastValue in register registers-1.
constexpr uint16_t LastValue = 4321;

// Goals.
constexpr double PeriodTolerance = 0.03;
// Rtulink's rate must be at least 0.9 times libmodbus's; printGoals judges this only on the wired
// 19200-baud line at QI 0.
constexpr double RateRatioGoal = 0.9;
constexpr double CpuGoalMicros = 100.0; // the far mark
constexpr double CpuRatioGoal = 1.3;    // against libmodbus in the same run
// Against Qt SerialBus's client in the same run: at least its rate, at most its CPU.
constexpr double QtRateRatioGoal = 1.0;
constexpr double QtCpuRatioGoal = 1.0;

// Chooses the printed name and the row each result belongs to.
enum class Client { Rtulink, Libmodbus, Qt };

struct Options
{
    QString metersim;
    std::vector<Line> lines;
    std::vector<int> intervals;
    // parseOptions accepts 2 to 125 registers.
    int registers = 34;
    // Warm-up exchanges are sent and judged but not measured, and they run again at the start of
    // every round.
    int warmup = 3;
    double seconds = 4.0; // measured time per row
    int exchanges = 0;    // fixed number of measured periods per row; 0: from `seconds`
    // Each round's run gets plan.exchanges / rounds measured exchanges, with a minimum of 5.
    int rounds = 4;       // the clients take turns, so a change in the machine's load hits both
    bool rtulink = true;  // clients to run
    bool libmodbus = true;
    bool qt = true;
};

// predictedMs and wireMs are printed as "-" when they are not positive.
struct Row
{
    Line line;
    int queryInterval = 0;
    Client client;
    RunResult result;
    double predictedMs = 0;
    double wireMs = 0;
};

// The three clients' rows of one setting; a client not run has an empty result.
struct Setting
{
    Row rtulink;
    Row libmodbus;
    Row qt;
};

// Each name fits the nine-character client column of the table.
const char *clientName(Client client)
{
    switch (client) {
    case Client::Rtulink:
        return "Rtulink";
    case Client::Libmodbus:
        return "libmodbus";
    case Client::Qt:
        return "QtSerBus";
    }
    // Reached only for a value outside the enum's three.
    return "";
}

// Each comma-separated item is BAUD[:FRAMING[:instant]]; framing defaults to 8N1 and is
// upper-cased. Example: "19200:8e1" gives 19200, "8E1", wire on, and "115200:8N1:instant" turns
// wire off. Any bad item, or an empty list, returns false; items parsed before a bad one stay
// appended.
bool parseLines(const QString &text, std::vector<Line> &lines)
{
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        Line line;
        bool ok = false;
        line.baud = parts.value(0).toInt(&ok);
        line.framing = parts.size() > 1 ? parts[1].toUpper().toStdString() : "8N1";
        line.wire = parts.size() < 3;
        if (!ok || parts.size() > 3 || (!line.wire && parts[2] != QLatin1String("instant")) ||
            !line.valid())
            return false;
        lines.push_back(line);
    }
    return !lines.empty();
}

// Intervals must lie between 0 and 60000 ms; a bad item, or an empty list, returns false.
bool parseIntervals(const QString &text, std::vector<int> &intervals)
{
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int ms = item.toInt(&ok);
        if (!ok || ms < 0 || ms > 60000)
            return false;
        intervals.push_back(ms);
    }
    return !intervals.empty();
}

// process() handles --help and rejects unknown options itself. Every check below adds to good, and
// one message covers all failures; main exits with 2 on false.
bool parseOptions(const QCoreApplication &app, Options &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Rtulink polling benchmark against metersim with wire-time emulation, beside a "
        "libmodbus RTU client and a Qt SerialBus RTU client."));
    parser.addHelpOption();
    const QCommandLineOption metersim(QStringLiteral("metersim"),
                                      QStringLiteral("The simulated meter program."),
                                      QStringLiteral("path"), QStringLiteral(METERSIM_PATH));
    const QCommandLineOption lines(
        QStringLiteral("lines"),
        QStringLiteral("Emulated lines, BAUD:FRAMING,... (framing 8N1, 8E1, 8O1 "
                       "or 8N2); BAUD:FRAMING:instant turns the "
                       "simulator's wire emulation off."),
        QStringLiteral("list"), QStringLiteral("19200:8E1,115200:8N1"));
    const QCommandLineOption intervals(QStringLiteral("intervals"),
                                       QStringLiteral("Query intervals in ms, comma-separated."),
                                       QStringLiteral("list"), QStringLiteral("0,20,200"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Measured time per row (default 4)."),
                                     QStringLiteral("s"), QStringLiteral("4"));
    const QCommandLineOption exchanges(
        QStringLiteral("exchanges"),
        QStringLiteral("Measured exchanges per row; overrides --seconds."), QStringLiteral("n"));
    const QCommandLineOption warmup(QStringLiteral("warmup"),
                                    QStringLiteral("Exchanges before the measurement (default 3)."),
                                    QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption registers(QStringLiteral("registers"),
                                       QStringLiteral("Registers per read (default 34)."),
                                       QStringLiteral("n"), QStringLiteral("34"));
    const QCommandLineOption clients(QStringLiteral("clients"),
                                     QStringLiteral("Clients to run: rtulink, libmodbus, qt "
                                                    "(default: all three), comma-separated."),
                                     QStringLiteral("list"),
                                     QStringLiteral("rtulink,libmodbus,qt"));
    const QCommandLineOption rounds(
        QStringLiteral("rounds"),
        QStringLiteral("Rounds per row: the clients take turns, each round with its own "
                       "warm-up (default 4)."),
        QStringLiteral("n"), QStringLiteral("4"));
    parser.addOptions(
        {metersim, lines, intervals, seconds, exchanges, warmup, registers, clients, rounds});
    parser.process(app);

    // ok is reused for each numeric parse and read right after it.
    bool ok = true, good = true;
    options.metersim = parser.value(metersim);
    good = good && parseLines(parser.value(lines), options.lines);
    good = good && parseIntervals(parser.value(intervals), options.intervals);
    options.seconds = parser.value(seconds).toDouble(&ok);
    good = good && ok && options.seconds > 0 && options.seconds <= 3600;
    // When --exchanges is absent, exchanges stays 0 and main derives the count from --seconds.
    if (parser.isSet(exchanges)) {
        options.exchanges = parser.value(exchanges).toInt(&ok);
        good = good && ok && options.exchanges >= 1 && options.exchanges <= 1000000;
    }
    options.warmup = parser.value(warmup).toInt(&ok);
    good = good && ok && options.warmup >= 0 && options.warmup <= 10000;
    options.rounds = parser.value(rounds).toInt(&ok);
    good = good && ok && options.rounds >= 1 && options.rounds <= 100;
    options.registers = parser.value(registers).toInt(&ok);
    good = good && ok && options.registers >= 2 && options.registers <= 125;
    const QStringList names = parser.value(clients).split(QLatin1Char(','), Qt::SkipEmptyParts);
    options.rtulink = names.contains(QLatin1String("rtulink"));
    options.libmodbus = names.contains(QLatin1String("libmodbus"));
    options.qt = names.contains(QLatin1String("qt"));
    // An unknown name makes the arguments bad even when known names are also listed; a repeated
    // name is harmless.
    for (const QString &name : names)
        good = good && (name == QLatin1String("rtulink") || name == QLatin1String("libmodbus") ||
                        name == QLatin1String("qt"));
    good = good && (options.rtulink || options.libmodbus || options.qt);
    if (!good)
        std::fprintf(stderr, "rtulink_bench: bad arguments (see --help)\n");
    return good;
}

// Example: "19200 8E1" for a wired line, or "115200 8N1*" when wire emulation is off.
QString lineName(const Line &line)
{
    return QStringLiteral("%1 %2%3").arg(line.baud).arg(QString::fromStdString(line.framing),
                                                        line.wire ? "" : "*");
}

// Example: 34 registers give "hr:0=7100" and "hr:33=4321". Without wire emulation, no baud or
// framing arguments are passed.
QStringList meterArgs(const Line &line, int registers)
{
    QStringList args = {QStringLiteral("--lenient"), QStringLiteral("--set"),
                        QStringLiteral("hr:0=%1").arg(FirstValue), QStringLiteral("--set"),
                        QStringLiteral("hr:%1=%2").arg(registers - 1).arg(LastValue)};
    if (line.wire) {
        args << QStringLiteral("--baud") << QString::number(line.baud)
             << QStringLiteral("--framing") << QString::fromStdString(line.framing);
    }
    return args;
}

// A figure, or "-" where it does not apply.
QByteArray figure(bool applies, const char *format, double value)
{
    if (!applies)
        return QByteArrayLiteral("-");
    // 32 bytes hold every figure formatted here; snprintf truncates anything longer.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The ratio of Rtulink's figure to another client's, where both ran.
double ratio(const Row &ours, const Row &other, double (RunResult::*figureOf)() const)
{
    // Returns 0 when either run failed or the other's figure is not positive; callers treat 0 as
    // "not judged" or print "-".
    const double theirs = (other.result.*figureOf)();
    return ours.result.ok && other.result.ok && theirs > 0 ? (ours.result.*figureOf)() / theirs : 0;
}

void printRow(const Row &row, const Setting &setting)
{
    const RunResult &r = row.result;
    const QByteArray line = lineName(row.line).toLatin1();
    const char *client = clientName(row.client);
    if (!r.ok) {
        std::printf("%-11s %4d  %-9s  run failed: %s\n", line.constData(), row.queryInterval,
                    client, qPrintable(r.error));
        return;
    }
    const bool ours = row.client == Client::Rtulink;
    const bool predicted = row.predictedMs > 0;
    const bool wire = row.wireMs > 0;
    const double toLibmodbus = ours ? ratio(row, setting.libmodbus, &RunResult::cpuMicros) : 0;
    const double toQt = ours ? ratio(row, setting.qt, &RunResult::cpuMicros) : 0;
    std::printf(
        "%-11s %4d  %-9s %7.2f %9.2f %9s %6s %8s %7s %7.1f %7.1f %6.1f %6s %5s %5s %4d/%d\n",
        line.constData(), row.queryInterval, client, r.rate(), r.periodMs(),
        figure(predicted, "%.2f", row.predictedMs).constData(),
        figure(predicted, "%+.1f", (r.periodMs() / row.predictedMs - 1.0) * 100.0).constData(),
        figure(wire, "%.2f", row.wireMs).constData(),
        figure(wire, "%.2f", 1000.0 / row.wireMs).constData(), r.cpuMicros(), r.userMicros(),
        r.wakesPerExchange(), figure(ours, "%.1f", r.recvBlocks).constData(),
        figure(toLibmodbus > 0, "%.2f", toLibmodbus).constData(),
        figure(toQt > 0, "%.2f", toQt).constData(), r.failed, r.exchanges);
    // Flushing shows each row as soon as it is measured, before the next setting starts.
    std::fflush(stdout);
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

// One goal's lines: a verdict per setting where both rows ran; false when one is not met.
bool printRatioGoal(const char *title, const std::vector<Setting> &settings,
                    const Row Setting::*other, double (RunResult::*figureOf)() const,
                    const char *unit, bool atMost, double goal, bool onlyFirst19200 = false)
{
    std::printf("  %s:\n", title);
    bool all = true, judged = false;
    for (const Setting &s : settings) {
        const Row &ours = s.rtulink;
        const Row &ref = s.*other;
        // Skips a setting where either row has no exchanges, such as a client that was not run.
        if (ours.result.exchanges == 0 || ref.result.exchanges == 0)
            continue;
        // When set, only the wired 19200-baud line at QI 0 is judged.
        if (onlyFirst19200 &&
            (ours.line.baud != 19200 || !ours.line.wire || ours.queryInterval != 0))
            continue;
        judged = true;
        const double r = ratio(ours, ref, figureOf);
        // A zero ratio means a run failed, and that counts as not met.
        const bool met = r > 0 && (atMost ? r <= goal : r >= goal);
        all = all && met;
        std::printf("    %-11s QI %4d: %8.2f %s against %8.2f %s = %.2f x  %s\n",
                    qPrintable(lineName(ours.line)), ours.queryInterval, (ours.result.*figureOf)(),
                    unit, (ref.result.*figureOf)(), unit, r, verdict(met));
    }
    // A goal with nothing to judge leaves all true, so it does not fail the verdict.
    if (!judged)
        std::printf("    not run\n");
    return all;
}

// Prints the goals; true when every goal that could be judged is met.
bool printGoals(const std::vector<Setting> &settings)
{
    bool all = true;
    std::printf("\nGoals (Rtulink rows)\n");
    std::printf("  mean period within %.0f %% of the timeline's prediction:\n",
                PeriodTolerance * 100);
    for (const Setting &s : settings) {
        const Row &row = s.rtulink;
        // Skips Rtulink rows that were not run. A failed run has an error, so it is still listed
        // and judged not met.
        if (row.result.exchanges == 0 && row.result.error.isEmpty())
            continue;
        // A row also fails this goal when any measured exchange lacked the expected words.
        const bool met = row.result.ok && row.result.failed == 0 &&
                         std::abs(row.result.periodMs() / row.predictedMs - 1.0) <= PeriodTolerance;
        all = all && met;
        std::printf("    %-11s QI %4d: %8.2f ms against %8.2f ms  %s\n",
                    qPrintable(lineName(row.line)), row.queryInterval, row.result.periodMs(),
                    row.predictedMs, verdict(met));
    }
    // Each printRatioGoal is called before "&& all" so that every goal still prints after an
    // earlier one fails.
    all =
        printRatioGoal("at QI 0 on the 19200-baud line, at least 0.9 x libmodbus's rate", settings,
                       &Setting::libmodbus, &RunResult::rate, "/s", false, RateRatioGoal, true) &&
        all;
    all = printRatioGoal("at least Qt SerialBus's rate at the same setting", settings, &Setting::qt,
                         &RunResult::rate, "/s", false, QtRateRatioGoal) &&
          all;
    all = printRatioGoal("at most 1.3 x libmodbus's CPU per exchange at the same setting", settings,
                         &Setting::libmodbus, &RunResult::cpuMicros, "us", true, CpuRatioGoal) &&
          all;
    all = printRatioGoal("at most Qt SerialBus's CPU per exchange at the same setting", settings,
                         &Setting::qt, &RunResult::cpuMicros, "us", true, QtCpuRatioGoal) &&
          all;
    std::printf("  at most %.0f us of CPU per exchange (the far mark):\n", CpuGoalMicros);
    for (const Setting &s : settings) {
        const Row &row = s.rtulink;
        if (row.result.exchanges == 0 && row.result.error.isEmpty())
            continue;
        const bool met = row.result.ok && row.result.cpuMicros() <= CpuGoalMicros;
        all = all && met;
        std::printf("    %-11s QI %4d: %8.1f us  %s\n", qPrintable(lineName(row.line)),
                    row.queryInterval, row.result.cpuMicros(), verdict(met));
    }
    return all;
}

} // namespace

// Exit codes: 2 for bad arguments, 1 when the library or the simulator cannot start or any run
// fails, 0 otherwise. Unmet goals do not change the exit code.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(app, options))
        return 2;

    // The library is loaded once, before any output, and the same client serves every run.
    RtulinkClient rtulink;
    QString error;
    if (!rtulink.load(error)) {
        std::fprintf(stderr, "rtulink_bench: cannot load Rtulink: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Rtulink polling benchmark, %s\n",
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::printf("  host %s, %s; Qt %s, event dispatcher %s\n",
                qPrintable(QSysInfo::machineHostName()),
                qPrintable(QSysInfo::prettyProductName() + QStringLiteral(", kernel ") +
                           QSysInfo::kernelVersion()),
                qVersion(), QAbstractEventDispatcher::instance()->metaObject()->className());
    std::printf("  library %s\n  simulator %s\n", qPrintable(rtulink.loadedFrom()),
                qPrintable(options.metersim));
    std::printf("  load average %s; one sleep and wake-up costs this process %.1f us of CPU\n",
                qPrintable(bench::loadAverage()), wakeCostMicros());
    std::printf("  function 03, %d registers from 0: request %d bytes, answer %d bytes; "
                "answer time-out 1000 ms, FrameInterval 0\n\n",
                options.registers, RequestBytes, answerBytes(options.registers));
    std::printf(
        "  exch/s, period   measured from send to send\n"
        "  predicted        Rtulink: its exchange timeline; libmodbus, QtSerBus: their own\n"
        "                   loops, the larger of QI and the wire time\n"
        "  wire, limit/s    request + 3.5-character turnaround + answer on the emulated line;\n"
        "                   1000 / wire, the most exchanges per second the line allows\n"
        "  CPU us, user us  process CPU time per exchange; the part of it in user space (the\n"
        "                   kernel splits by tick samples: rough over short runs)\n"
        "  wakes            times the process blocked and woke again, per exchange\n"
        "  rx blk           blocks Rtulink received per exchange (OnRecvData calls)\n"
        "  xLM, xQt         Rtulink's CPU per exchange over libmodbus's, over Qt SerialBus's\n"
        "  failed           exchanges without the expected words / exchanges measured\n"
        "  *                no wire emulation: the simulator answers at once, in one piece\n\n");
    std::printf("%-11s %4s  %-9s %7s %9s %9s %6s %8s %7s %7s %7s %6s %6s %5s %5s %s\n", "line",
                "QI", "client", "exch/s", "period ms", "predicted", "dev %", "wire ms", "limit/s",
                "CPU us", "user us", "wakes", "rx blk", "xLM", "xQt", "failed");

    std::vector<Setting> settings;
    bool runsOk = true;
    for (const Line &line : options.lines) {
        // Wire time depends only on the line and the register count, so it is computed once per
        // line.
        const double wire = wireTimeMs(line, RequestBytes, answerBytes(options.registers));
        for (const int interval : options.intervals) {
            // Each line-and-interval setting gets a fresh simulator, shared by every client and
            // round of that setting and ended when the iteration leaves scope.
            MeterProcess meter;
            if (!meter.start(options.metersim, meterArgs(line, options.registers), error)) {
                // Flushing stdout first keeps the error after the rows already printed.
                std::fflush(stdout);
                std::fprintf(stderr, "rtulink_bench: %s\n", qPrintable(error));
                return 1;
            }
            RunPlan plan;
            plan.queryInterval = interval;
            plan.registers = options.registers;
            plan.warmup = options.warmup;
            // This is Rtulink's predicted period with FrameInterval 0, the value each run sets.
            const double predicted = predictedPeriodMs(line, interval, 0, wire);
            // Example: 4 s at a predicted 20 ms gives 200 exchanges; short runs are raised to at
            // least 10.
            plan.exchanges = options.exchanges > 0
                                 ? options.exchanges
                                 : std::max(10, int(options.seconds * 1000 / predicted));
            // The clients take turns, round by round, against the same simulator.
            RunPlan round = plan;
            // Example: 200 / 4 rounds = 50 per round; 12 / 4 = 3 is raised to 5, so the total can
            // exceed plan.exchanges.
            round.exchanges = std::max(5, plan.exchanges / options.rounds);
            // The other two loops start a request on the query interval's grid, or at once.
            const double ownLoop = std::max(double(interval), wire);
            Setting s{{line, interval, Client::Rtulink, {}, predicted, wire},
                      {line, interval, Client::Libmodbus, {}, ownLoop, wire},
                      {line, interval, Client::Qt, {}, ownLoop, wire}};
            // Within each round, the order is always Rtulink, then libmodbus, then Qt, each adding
            // its run to the row.
            for (int r = 0; r < options.rounds; ++r) {
                if (options.rtulink)
                    s.rtulink.result.add(
                        rtulink.run(meter.ptyPath(), line, round, FirstValue, LastValue));
                if (options.libmodbus)
                    s.libmodbus.result.add(
                        runModbusClient(meter.ptyPath(), line, round, FirstValue, LastValue));
                if (options.qt)
                    s.qt.result.add(
                        runQtModbusClient(meter.ptyPath(), line, round, FirstValue, LastValue));
            }
            // Prints only the clients that were run; any failed run makes runsOk false.
            for (const auto &[row, run] :
                 {std::pair{&s.rtulink, options.rtulink},
                  std::pair{&s.libmodbus, options.libmodbus}, std::pair{&s.qt, options.qt}}) {
                if (!run)
                    continue;
                printRow(*row, s);
                runsOk = runsOk && row->result.ok;
            }
            settings.push_back(s);
        }
    }
    std::printf("load average at the end %s\n", qPrintable(bench::loadAverage()));
    const bool goals = printGoals(settings);
    std::printf("\n%s\n", goals ? "All goals met." : "Not every goal is met.");
    // The exit code reflects whether the runs succeeded, not whether the goals were met.
    return runsOk ? 0 : 1;
}
