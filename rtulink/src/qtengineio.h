// The engine's platform layer on Qt: QSerialPort for the port, two precise one-shot
// timers for the steps and the gap, all owned by and delivered on the creating thread.
#pragma once

#include "precisetimer.h"
#include "zupolling.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

namespace rtulink {

// A time stamp of now() as days since 1899-12-30 in local time, the time of day as fraction;
// 0.0 for no stamp.
double localDays(qint64 msSinceEpoch);

// The device a logical port name stands for: RTULINK_COM<n> when set, else the platform's
// n-th serial device. Empty when the name carries no port number.
QString resolveDevice(const QString &commName);

class QtEngineIo : public QObject, public EngineIo
{
    Q_OBJECT
public:
    QtEngineIo();
    ~QtEngineIo() override;

    void attach(TZuPolling *engine) override { Engine = engine; }
    bool openPort(const SerialSettings &settings) override;
    void closePort() override;
    void applySettings(const SerialSettings &settings) override;
    bool write(const QByteArray &bytes) override;
    uint32_t modemStatus() override;
    void startStepTimer(int ms) override;
    void stopStepTimer() override;
    bool stepTimerActive() const override;
    void startGapTimer(int ms) override;
    void stopGapTimer() override;
    qint64 now() const override;
    void blockFor(int ms) override;

private:
    void readAvailable();
    void portError(QSerialPort::SerialPortError error);

    TZuPolling *Engine = nullptr;
    QSerialPort Port;
    PreciseTimer StepTimer{[this] { Engine->PollTimerTick(); }};
    PreciseTimer GapTimer{[this] { Engine->IntervalTimerTick(); }};
    quint64 Opened = 0; // counts opens, so a deferred close never hits a newer open
};

} // namespace rtulink
