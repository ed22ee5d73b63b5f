// What one client run yields, and the two clocks it is measured with.
#pragma once

#include <QString>
#include <ctime>

namespace bench {

// One client's run against one setting: `exchanges` send-to-send periods after the warm-up.
struct RunResult
{
    bool ok = false;
    QString error;
    int exchanges = 0;     // periods measured
    double seconds = 0;    // from the first measured send to the send after the last
    double cpuSeconds = 0; // process CPU time over the same span
    int failed = 0;        // exchanges in the span without a correct answer
    double recvBlocks = 0; // received blocks per exchange, where the client reports them

    double periodMs() const { return exchanges > 0 ? seconds * 1000.0 / exchanges : 0; }
    double rate() const { return seconds > 0 ? exchanges / seconds : 0; }
    double cpuMicros() const { return exchanges > 0 ? cpuSeconds * 1e6 / exchanges : 0; }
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

} // namespace bench
