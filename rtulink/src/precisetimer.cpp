#include "precisetimer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <climits>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#endif

namespace rtulink {

namespace {

// CLOCK_MONOTONIC on Linux, as the timerfd counts.
int64_t monotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TimerGroup::TimerGroup()
{
#ifdef Q_OS_LINUX
    Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (Fd >= 0) {
        Notifier = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
        connect(Notifier.get(), &QSocketNotifier::activated, this, [this] {
            uint64_t expirations = 0;
            // Nothing to read: re-armed or disarmed after it became readable.
            if (::read(Fd, &expirations, sizeof expirations) == sizeof expirations)
                expired();
        });
    }
#endif
}

TimerGroup::~TimerGroup()
{
    Notifier.reset();
#ifdef Q_OS_LINUX
    if (Fd >= 0)
        ::close(Fd);
#endif
}

void TimerGroup::remove(PreciseTimer *timer)
{
    Timers.erase(std::remove(Timers.begin(), Timers.end(), timer), Timers.end());
}

void TimerGroup::rearm()
{
#ifdef Q_OS_LINUX
    int64_t earliest = 0;
    for (const PreciseTimer *t : Timers) {
        if (t->Active && (earliest == 0 || t->Deadline < earliest))
            earliest = t->Deadline;
    }
    if (earliest == Armed)
        return;
    Armed = earliest;
    // A zero value disarms; arming anew also clears an expiry not read yet.
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(earliest / 1000000000);
    spec.it_value.tv_nsec = long(earliest % 1000000000);
    timerfd_settime(Fd, TFD_TIMER_ABSTIME, &spec, nullptr);
#endif
}

// Fires every timer that is due, earliest first; a timeout may start or stop timers itself.
void TimerGroup::expired()
{
    Armed = 0; // a one-shot descriptor is disarmed once it has expired
    for (;;) {
        const int64_t now = monotonicNs();
        PreciseTimer *due = nullptr;
        for (PreciseTimer *t : Timers) {
            if (t->Active && t->Deadline <= now && (!due || t->Deadline < due->Deadline))
                due = t;
        }
        if (!due)
            break;
        due->expired();
    }
    rearm();
}

PreciseTimer::PreciseTimer(TimerGroup &group, std::function<void()> onTimeout)
    : Group(group), OnTimeout(std::move(onTimeout))
{
    Group.add(this);
    Fallback.setSingleShot(true);
    Fallback.setTimerType(Qt::PreciseTimer);
    connect(&Fallback, &QTimer::timeout, this, &PreciseTimer::expired);
}

PreciseTimer::~PreciseTimer()
{
    Group.remove(this);
}

void PreciseTimer::start(int ms)
{
    Active = true;
    ms = qMax(ms, 0);
    if (Group.hasFd()) {
        Deadline = monotonicNs() + int64_t(ms) * 1000000 + 1;
        Group.rearm();
        return;
    }
    Fallback.start(ms);
}

// The group's descriptor is left as it is: a stop is mostly followed by a start, which arms
// it anew; otherwise it expires once with nothing due and is disarmed then.
void PreciseTimer::startAt(int64_t deadlineNs)
{
    if (!Group.hasFd())
        return start(int(std::clamp<int64_t>((deadlineNs - monotonicNs()) / 1000000, 0, INT_MAX)));
    Active = true;
    Deadline = deadlineNs;
    Group.rearm();
}

void PreciseTimer::stop()
{
    if (!Active)
        return;
    Active = false;
    if (!Group.hasFd())
        Fallback.stop();
}

void PreciseTimer::expired()
{
    if (!Active)
        return;
    Active = false;
    OnTimeout();
}

} // namespace rtulink
