// The exchange engine: one query at a time over a serial port, run by a step timer and a
// gap timer. The port, the timers and the clock are reached through EngineIo, so the step
// machine can be driven by a test without a port or a clock.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace rtulink {

// Line settings of the serial-port object.
struct SerialSettings
{
    QString commName = QStringLiteral("COM2"); // "\\.\COMn" once a number is set
    int baudRate = 9600;
    int byteSize = 8;
    int parity = 2; // 0 none, 1 odd, 2 even, 3 mark, 4 space
    bool parityCheck = false;
    int stopBits = 0; // 0 one, 1 one and a half, 2 two
    bool rtsCtsFlow = false;
};

// Receive-error bits of the serial-port object.
enum ReceiveErrorBits : uint32_t {
    ceRxOver = 0x01,
    ceOverrun = 0x02,
    ceRxParity = 0x04,
    ceFrame = 0x08,
    ceBreak = 0x10,
};

class TZuPolling;

// What the engine needs of the platform: the serial port, two one-shot timers and the clock.
// Received data, receive errors and timer ticks come back through the engine's
// CommReceiveData, CommReceiveError, PollTimerTick and IntervalTimerTick.
class EngineIo
{
public:
    virtual ~EngineIo() = default;
    virtual void attach(TZuPolling *engine) = 0;
    virtual bool openPort(const SerialSettings &settings) = 0;
    virtual void closePort() = 0;
    virtual void applySettings(const SerialSettings &settings) = 0; // reaches an open port only
    virtual bool write(const QByteArray &bytes) = 0;                // true when handed over
    virtual uint32_t modemStatus() = 0;
    virtual void startStepTimer(int ms) = 0;
    virtual void stopStepTimer() = 0;
    virtual bool stepTimerActive() const = 0;
    virtual void startGapTimer(int ms) = 0;
    virtual void stopGapTimer() = 0;
    virtual qint64 now() const = 0; // milliseconds since 1970 (UTC); cheap, taken per block
    virtual void blockFor(int ms) = 0;
};

// Steps of an exchange.
enum ExchangeStep : int {
    stQueryWritten = 0,
    stTransmitWait = 1,
    stIntervalWait = 3,
    stCompletionCheck = 4,
    stAnswerWindow = 5,
    stWindowClosed = 6,
    stFinishing = 99,
    stJudged = 100,
};

class TZuPolling
{
public:
    explicit TZuPolling(std::unique_ptr<EngineIo> io);
    virtual ~TZuPolling();
    TZuPolling(const TZuPolling &) = delete;
    TZuPolling &operator=(const TZuPolling &) = delete;

    bool OpenPort();
    void ClosePort();
    bool ResetPort();
    bool StartQuery(bool continuous);
    void PauseQuery();
    void StopQuery();
    void TerminateQuery();
    bool WriteFrame(const QByteArray &bytes);
    uint32_t ModemStatus();

    // Events of the platform layer.
    void PollTimerTick();
    void IntervalTimerTick();
    void CommReceiveData(const QByteArray &block);
    virtual void CommReceiveError(uint32_t bits);

    // Serial settings (they live in the serial-port object).
    const SerialSettings &serial() const { return Serial; }
    void SetPortNum(int n);
    int GetPortNum() const;
    void SetBaudrate(int baud);
    void SetDataBits(int bits);
    virtual void SetParity(int parity);
    void SetStopBits(int stopBits);
    void SetRtsCtsFlow(bool on);

    EngineIo &io() { return *Io; }

    // Timing settings.
    int QueryInterval = 1000;
    int QueryTimeout = 3000;
    int FrameInterval = 0;
    int PreviewTimeout = 0;

    // Exchange state; public so the exports and tests can read it.
    int TxTime = 0;
    int SilentInterval = 0;
    int Step = 0;
    bool Continuous = false;
    bool Paused = false;
    bool Querying = false;
    bool InExchange = false;
    bool PortOpen = false;
    bool AwaitingResponse = false;
    bool ResponseComplete = false;
    bool NoResponse = false;
    int FrameStart = 0;
    uint8_t FrameStartChar = 0;
    QByteArray FramedQuery;
    QByteArray ReceiveBuffer;
    qint64 SendDataTime = 0; // as now(); 0 until the first send
    qint64 RecvDataTime = 0;
    bool ProtocolEnabled = false;
    bool IgnoreNullQuery = false;
    uint8_t NullQueryByte = 0;
    bool BroadcastFlag = false;

    // The receive buffer keeps at most this many bytes per exchange.
    static constexpr int MaxReceiveBuffer = 8192;
    // Largest block handed to OnRecvData at once.
    static constexpr int MaxReceiveBlock = 2048;

protected:
    virtual void BuildQuery() = 0;
    virtual void CheckResponseComplete() {}
    virtual void ProcessResponse() {}
    virtual void CalcTxTime() { TxTime = 0; }
    virtual void CalcSilentInterval() { SilentInterval = 0; }

    virtual void DoRecvData(const QByteArray &) {}
    virtual void DoSendData(const QByteArray &) {}
    virtual void DoQueryFinish() {}

    SerialSettings Serial;

private:
    void SendNextQuery();
    void QueryDone();
    void actOnStep();
    void waitStep(int ms);
    void finish();

    std::unique_ptr<EngineIo> Io;
    // Counts sends, so that a callback that starts a new exchange from inside an old one is
    // noticed when control comes back to the old one.
    quint64 Generation = 0;
};

} // namespace rtulink
