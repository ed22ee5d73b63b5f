// One-shot timers that fire on time to the fraction of a millisecond. Qt rounds the rest of
// a timer's wait up to a whole millisecond whenever other events wake the loop meanwhile;
// on Linux these timers wait on a timerfd with an absolute deadline instead. The timers of a
// group share one timerfd, armed for the earliest deadline, so the event loop polls one
// descriptor for all of them at every wake-up.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace rtulink {

class PreciseTimer;

class TimerGroup : public QObject
{
    Q_OBJECT
public:
    TimerGroup();
    ~TimerGroup() override;
    bool hasFd() const { return Fd >= 0; }

private:
    friend class PreciseTimer;
    void add(PreciseTimer *timer) { Timers.push_back(timer); }
    void remove(PreciseTimer *timer);
    void rearm(); // the descriptor for the earliest deadline, or disarmed
    void expired();

    std::vector<PreciseTimer *> Timers;
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
    int64_t Armed = 0; // the deadline the descriptor is armed for, in ns; 0: none
};

class PreciseTimer : public QObject
{
    Q_OBJECT
public:
    PreciseTimer(TimerGroup &group, std::function<void()> onTimeout);
    ~PreciseTimer() override;

    void start(int ms);
    // A deadline on CLOCK_MONOTONIC (std::chrono::steady_clock), in ns.
    void startAt(int64_t deadlineNs);
    void stop();
    bool isActive() const { return Active; }

private:
    friend class TimerGroup;
    void expired();

    TimerGroup &Group;
    std::function<void()> OnTimeout;
    bool Active = false;
    int64_t Deadline = 0; // CLOCK_MONOTONIC, ns
    QTimer Fallback;      // where there is no timerfd
};

} // namespace rtulink
