#include "precisetimer.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cstdint>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>
#endif

namespace rtulink {

PreciseTimer::PreciseTimer(std::function<void()> onTimeout) : OnTimeout(std::move(onTimeout))
{
#ifdef Q_OS_LINUX
    Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (Fd >= 0) {
        Notifier = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
        connect(Notifier.get(), &QSocketNotifier::activated, this, [this] {
            uint64_t expirations = 0;
            // Nothing to read: re-armed or stopped after it became readable.
            if (::read(Fd, &expirations, sizeof expirations) == sizeof expirations)
                expired();
        });
        return;
    }
#endif
    Fallback.setSingleShot(true);
    Fallback.setTimerType(Qt::PreciseTimer);
    connect(&Fallback, &QTimer::timeout, this, &PreciseTimer::expired);
}

PreciseTimer::~PreciseTimer()
{
    Notifier.reset();
#ifdef Q_OS_LINUX
    if (Fd >= 0)
        ::close(Fd);
#endif
}

void PreciseTimer::start(int ms)
{
    Active = true;
    ms = qMax(ms, 0);
#ifdef Q_OS_LINUX
    if (Fd >= 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const int64_t deadlineNs =
            int64_t(now.tv_sec) * 1000000000 + now.tv_nsec + int64_t(ms) * 1000000 + 1;
        itimerspec spec{};
        spec.it_value.tv_sec = time_t(deadlineNs / 1000000000);
        spec.it_value.tv_nsec = long(deadlineNs % 1000000000);
        // Arming anew also clears an expiry not read yet.
        timerfd_settime(Fd, TFD_TIMER_ABSTIME, &spec, nullptr);
        return;
    }
#endif
    Fallback.start(ms);
}

void PreciseTimer::stop()
{
    if (!Active)
        return; // expired or never started: nothing armed
    Active = false;
#ifdef Q_OS_LINUX
    if (Fd >= 0) {
        const itimerspec disarm{};
        timerfd_settime(Fd, 0, &disarm, nullptr);
        return;
    }
#endif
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
