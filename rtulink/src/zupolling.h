// The exchange engine: one query at a time over a serial port, run by a step timer and a
// gap timer. The port, the timers and the clock are reached through EngineIo, so the step
// machine can be driven by a test without a port or a clock.
#pragma once

#include "rtulink.h"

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
// Received blocks, receive errors and timer ticks come back through the engine's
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
    virtual void startStepTimerAt(qint64 monotonicUs) = 0; // a deadline on monotonicUs()
    virtual void stopStepTimer() = 0;
    virtual bool stepTimerActive() const = 0;
    virtual void startGapTimer(int ms) = 0;
    virtual void stopGapTimer() = 0;
    virtual qint64 now() const = 0;         // milliseconds since 1970 (UTC); cheap, taken per block
    virtual qint64 monotonicUs() const = 0; // a steady clock in microseconds
    virtual void blockFor(int ms) = 0;
    // Hands over at once the bytes of a block that is still being joined.
    virtual void flushReceived() = 0;
};

// Steps of an exchange. The transmit wait and the rest of the query interval are one timer
// wait (nothing happens between them): step 1 plans it and the next tick is the completion
// check. While the check could only open the answer window, step 1 waits for the window's
// end at once; an answer that completes before the check, or nothing to wait for at all,
// makes the wait run to the end of the finishing step after the check instead. So the step
// timer wakes only where the exchange can move on, on the same timeline.
enum ExchangeStep : int {
    stQueryWritten = 0,
    stTransmitWait = 1,
    stIntervalWait = 3, // waiting for the completion check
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
    // The open device went away (a USB adapter pulled, the far end of a pseudo-terminal
    // closed): the port is closed and a running cycle ends. The exchange under way is judged at
    // once, as nothing more can arrive, then QueryFinish follows whatever Continuous and Paused
    // held; between exchanges QueryFinish comes at once. Called from the event loop, never from
    // inside an exchange step.
    void PortLost();
    // Whether `pending` bytes, not yet handed over as a block, complete the answer awaited:
    // the platform then ends the block at once instead of waiting for the line to pause.
    virtual bool CompletesAnswer(const QByteArray &pending) const;
    // An exchange under way awaits an answer with the protocol on: received bytes are judged at
    // its end.
    bool AnswerAwaited() const
    {
        return AwaitingResponse && ProtocolEnabled && InExchange && Querying;
    }

    // Serial settings (they live in the serial-port object).
    const SerialSettings &serial() const { return Serial; }
    void SetPortNum(int n);
    int GetPortNum() const;
    void SetBaudrate(int baud);
    void SetDataBits(int bits);
    virtual void SetParity(int parity);
    void SetStopBits(int stopBits);
    void SetRtsCtsFlow(bool on);

    // Timing and cycle settings.
    int queryInterval() const { return QueryInterval; }
    void setQueryInterval(int ms) { QueryInterval = ms; }
    int queryTimeout() const { return QueryTimeout; }
    void setQueryTimeout(int ms) { QueryTimeout = ms; }
    int frameInterval() const { return FrameInterval; }
    void setFrameInterval(int ms) { FrameInterval = ms; }
    int previewTimeout() const { return PreviewTimeout; } // stored only
    void setPreviewTimeout(int ms) { PreviewTimeout = ms; }
    bool protocolEnabled() const { return ProtocolEnabled; }
    void setProtocolEnabled(bool on) { ProtocolEnabled = on; }
    bool ignoreNullQuery() const { return IgnoreNullQuery; }
    void setIgnoreNullQuery(bool on) { IgnoreNullQuery = on; }
    bool broadcastFlag() const { return BroadcastFlag; }
    void setBroadcastFlag(bool on);

    // State of the port and the cycle.
    bool portOpen() const { return PortOpen; }
    bool querying() const { return Querying; }
    bool continuous() const { return Continuous; }
    bool paused() const { return Paused; }
    int step() const { return Step; }
    int txTime() const { return TxTime; }
    int silentInterval() const { return SilentInterval; }
    const QByteArray &framedQuery() const { return FramedQuery; }
    const QByteArray &receiveBuffer() const { return ReceiveBuffer; }
    qint64 sendDataTime() const { return SendDataTime; } // as now(); 0 until the first send
    qint64 recvDataTime() const { return RecvDataTime; }

    // Largest block handed to OnRecvData at once.
    static constexpr int MaxReceiveBlock = 2048;

protected:
    virtual void BuildQuery() = 0;
    virtual bool CheckResponseComplete() const { return false; }
    virtual void ProcessResponse() {}
    virtual int CalcTxTime() const { return 0; }
    virtual int CalcSilentInterval() const { return 0; }
    // Most bytes the receive buffer keeps in one exchange.
    virtual qsizetype ReceiveCapacity() const { return RTULINK_MAX_RESPONSE_DATA; }

    virtual void DoRecvData(const QByteArray &) {}
    virtual void DoSendData(const QByteArray &) {}
    virtual void DoQueryFinish() {}

    EngineIo &io() { return *Io; }
    // After BroadcastFlag was set from outside the cycle: the completion check, still to
    // come, now finishes the exchange.
    void broadcastFlagSet();
    bool awaitingResponse() const { return AwaitingResponse; }

    // What the protocol layer builds and reads.
    QByteArray FramedQuery;
    QByteArray ReceiveBuffer;
    int FrameStart = 0; // 1-based position of the first FrameStartChar since the send; 0: none
    uint8_t FrameStartChar = 0;
    bool BroadcastFlag = false;
    SerialSettings Serial;

private:
    void SendNextQuery();
    void QueryDone();
    void actOnStep();
    void waitStep(qint64 ms);
    void finish();
    qint64 gap() const;

    std::unique_ptr<EngineIo> Io;

    int QueryInterval = 1000;
    int QueryTimeout = 3000;
    int FrameInterval = 0;
    int PreviewTimeout = 0;
    bool ProtocolEnabled = false;
    bool IgnoreNullQuery = false;

    int TxTime = 0;
    int SilentInterval = 0;
    int Step = stQueryWritten;
    bool Continuous = false;
    bool Paused = false;
    bool Querying = false;
    bool InExchange = false;
    bool PortOpen = false;
    bool AwaitingResponse = false;
    bool ResponseComplete = false;
    qint64 SendDataTime = 0;
    qint64 RecvDataTime = 0;
    qint64 CheckDeadlineUs = 0; // the completion check while the window's end is awaited; 0: none
    // Counts sends, so that a callback that starts a new exchange from inside an old one is
    // noticed when control comes back to the old one.
    quint64 Generation = 0;
};

} // namespace rtulink
