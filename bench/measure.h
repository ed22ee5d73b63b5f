// What one client run yields, and the two clocks it is measured with.
#pragma once

#include <QFile>
#include <QString>
#include <ctime>
#include <sys/resource.h>

namespace bench {

// One client's run against one setting: `exchanges` send-to-send periods after the warm-up.
struct RunResult
{
    bool ok = false;
    QString error;
    int exchanges = 0;      // periods measured
    double seconds = 0;     // from the first measured send to the send after the last
    double cpuSeconds = 0;  // process CPU time over the same span
    double userSeconds = 0; // the part of it spent in user space
    long wakes = 0;         // times the process blocked and woke again (voluntary switches)
    int failed = 0;         // exchanges in the span without a correct answer
    double recvBlocks = 0;  // received blocks per exchange, where the client reports them

    double periodMs() const { return exchanges > 0 ? seconds * 1000.0 / exchanges : 0; }
    double rate() const { return seconds > 0 ? exchanges / seconds : 0; }
    double cpuMicros() const { return exchanges > 0 ? cpuSeconds * 1e6 / exchanges : 0; }
    double userMicros() const { return exchanges > 0 ? userSeconds * 1e6 / exchanges : 0; }
    double wakesPerExchange() const { return exchanges > 0 ? double(wakes) / exchanges : 0; }

    // Adds the figures of another round of the same client at the same setting.
    void add(const RunResult &part)
    {
        const int total = exchanges + part.exchanges;
        recvBlocks =
            total > 0 ? (recvBlocks * exchanges + part.recvBlocks * part.exchanges) / total : 0;
        ok = (exchanges == 0 && error.isEmpty() ? true : ok) && part.ok;
        if (error.isEmpty())
            error = part.error;
        exchanges = total;
        seconds += part.seconds;
        cpuSeconds += part.cpuSeconds;
        userSeconds += part.userSeconds;
        wakes += part.wakes;
        failed += part.failed;
    }
};

// What a client run is asked to do.
struct RunPlan
{
    int queryInterval = 0; // ms; 0 polls back to back
    int registers = 34;
    int warmup = 3;       // exchanges before the measured span
    int exchanges = 100;  // measured periods
    int timeoutMs = 1000; // answer time-out
};

inline double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double wallNow()
{
    return seconds(CLOCK_MONOTONIC);
}

inline double cpuNow()
{
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The clocks at one moment; the difference of two spans a measurement.
struct Sample
{
    double wall = 0;
    double cpu = 0;
    double user = 0;
    long wakes = 0;

    static Sample now()
    {
        Sample s;
        s.wall = wallNow();
        s.cpu = cpuNow();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        s.user = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6;
        s.wakes = usage.ru_nvcsw;
        return s;
    }
    // Fills the result's span from `start` to this sample.
    void since(const Sample &start, RunResult &result) const
    {
        result.seconds = wall - start.wall;
        result.cpuSeconds = cpu - start.cpu;
        result.userSeconds = user - start.user;
        result.wakes = wakes - start.wakes;
    }
};

// CPU time this process pays for one sleep and wake-up on this machine: the floor under any
// client that wakes for every received byte.
inline double wakeCostMicros(int rounds = 200)
{
    const double start = cpuNow();
    for (int i = 0; i < rounds; ++i) {
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return (cpuNow() - start) * 1e6 / rounds;
}

// The machine's load average over 1, 5 and 15 minutes, as /proc/loadavg gives it.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace bench
