// The engine's platform layer on Qt: QSerialPort for the port, two precise one-shot
// timers for the steps and the gap, all owned by and delivered on the creating thread.
#pragma once

#include "lineerrors.h"
#include "precisetimer.h"
#include "zupolling.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <chrono>

namespace rtulink {

// A time stamp of now() as days since 1899-12-30 in local time, the time of day as fraction;
// 0.0 for no stamp.
double localDays(qint64 msSinceEpoch);

// The device a logical port name stands for: RTULINK_COM<n> when set, else the platform's
// n-th serial device. Empty when the name carries no port number.
QString resolveDevice(const QString &commName);

// Received bytes reach the engine in blocks, as the serial component delivered them: bytes
// are joined until the line pauses for more than PauseMs or MaxReceiveBlock bytes are
// together, or at once when they complete the answer the engine awaits. Line errors are read
// from the kernel's counters when a block is handed over.
class QtEngineIo : public QObject, public EngineIo
{
    Q_OBJECT
public:
    explicit QtEngineIo(LineCounterReader counters = readKernelCounters);
    ~QtEngineIo() override;

    void attach(TZuPolling *engine) override { Engine = engine; }
    bool openPort(const SerialSettings &settings) override;
    void closePort() override;
    void applySettings(const SerialSettings &settings) override;
    bool write(const QByteArray &bytes) override;
    uint32_t modemStatus() override;
    void startStepTimer(int ms) override;
    void startStepTimerAt(qint64 monotonicUs) override;
    void stopStepTimer() override;
    bool stepTimerActive() const override;
    void startGapTimer(int ms) override;
    void stopGapTimer() override;
    qint64 now() const override;
    qint64 monotonicUs() const override;
    void blockFor(int ms) override;
    void flushReceived() override;

    static constexpr int PauseMs = 5;

private:
    void readAvailable();
    void pauseTimerExpired();
    void deliverPending();
    void portError(QSerialPort::SerialPortError error);

    TZuPolling *Engine = nullptr;
    QSerialPort Port;
    TimerGroup Timers; // before the timers: they leave it when destroyed
    PreciseTimer StepTimer{Timers, [this] { Engine->PollTimerTick(); }};
    PreciseTimer GapTimer{Timers, [this] { Engine->IntervalTimerTick(); }};
    PreciseTimer PauseTimer{Timers, [this] { pauseTimerExpired(); }};
    QByteArray Pending; // bytes read and not yet handed over as a block
    std::chrono::steady_clock::time_point LastRead;
    LineErrorWatch LineErrors;
    bool ParityCheck = false;
    quint64 Opened = 0; // counts opens, so a deferred close never hits a newer open
};

} // namespace rtulink
