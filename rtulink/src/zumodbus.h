// The Modbus master: the engine plus query building, completeness, judging and the events.
#pragma once

#include "judge.h"
#include "protocol.h"
#include "zupolling.h"

namespace rtulink {

// Receives the master's events. Every method may be left as it is (no handler assigned).
class ModbusEvents
{
public:
    virtual ~ModbusEvents() = default;
    virtual void onRecvData(const QByteArray &) {}
    virtual void onSendData(const QByteArray &) {}
    virtual void onQueryFinish() {}
    virtual void onQueryData(QByteArray &) {}
    virtual void onResponseError() {}
    virtual void onExceptionResponse(uint8_t, int) {}
    // The answer event of the verdict's function code (F01 .. FC4).
    virtual void onAnswer(const Verdict &) {}
    virtual void onAfterResponse() {}
};

class TZuModbus : public TZuPolling
{
public:
    explicit TZuModbus(std::unique_ptr<EngineIo> io);

    void setEvents(ModbusEvents *events) { Events = events; }

    // Parity checking follows these two: on exactly under the GB rules with a parity bit.
    void SetParity(int parity) override;
    void SetProtocolVersion(int version);
    int GetProtocolVersion() const { return Framing.protocolVersion; }

    int mode() const { return Framing.mode; }
    void setMode(int mode) { Framing.mode = mode; }
    bool endCheck() const { return Framing.endCheck; }
    void setEndCheck(bool on) { Framing.endCheck = on; }
    int asciiOutput() const { return Framing.asciiOutput; }
    void setAsciiOutput(int value) { Framing.asciiOutput = value; }
    const FramingSettings &framing() const { return Framing; }

    // Parses a text as the exports GetLength (old rules) and GetLengthWE (GB rules) do, with
    // the current mode and end check; the GB rules may set the broadcast flag.
    bool lengthsOf(QByteArrayView text, bool gbRules, ParsedQuery &out);

    void CommReceiveError(uint32_t bits) override;
    bool CompletesAnswer(const QByteArray &pending) const override;

    // The last judgement and the request it was made against.
    int responseResult() const { return ResponseResult; }
    int exceptionCode() const { return ExceptionCode; }
    bool frameError() const { return FrameError; }
    const QByteArray &queryBytes() const { return QueryBytes; }
    int requestLength() const { return RequestLength; }
    int responseLength() const { return ResponseLength; }
    int exceptionLength() const { return ExceptionLength; }

    // Longest query text taken from the QueryData callback.
    static constexpr int MaxQueryText = 4096;
    // The receive buffer never grows past this, whatever answer is expected.
    static constexpr qsizetype MaxReceiveCeiling = qsizetype(1) << 20;

protected:
    void BuildQuery() override;
    bool CheckResponseComplete() const override;
    void ProcessResponse() override;
    int CalcTxTime() const override;
    int CalcSilentInterval() const override;
    qsizetype ReceiveCapacity() const override;

    void DoRecvData(const QByteArray &block) override;
    void DoSendData(const QByteArray &block) override;
    void DoQueryFinish() override;

private:
    bool timedRtu() const;
    void applyParityCheck();

    FramingSettings Framing;
    bool FrameError = false;
    int ExceptionCode = 0;
    int ResponseResult = 0;
    QByteArray QueryBytes;
    int RequestLength = 0;
    int ResponseLength = 0;
    int ExceptionLength = 0;
    ModbusEvents *Events = nullptr;
};

} // namespace rtulink
