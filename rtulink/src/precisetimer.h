// A one-shot timer that fires on time to the fraction of a millisecond. Qt rounds the rest of
// a timer's wait up to a whole millisecond whenever other events wake the loop meanwhile;
// on Linux this timer waits on a timerfd with an absolute deadline instead.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace rtulink {

class PreciseTimer : public QObject
{
    Q_OBJECT
public:
    explicit PreciseTimer(std::function<void()> onTimeout);
    ~PreciseTimer() override;

    void start(int ms);
    void stop();
    bool isActive() const { return Active; }

private:
    void expired();

    std::function<void()> OnTimeout;
    bool Active = false;
    int Fd = -1;                               // timerfd, when the platform has one
    std::unique_ptr<QSocketNotifier> Notifier; // watches Fd
    QTimer Fallback;                           // elsewhere
};

} // namespace rtulink
