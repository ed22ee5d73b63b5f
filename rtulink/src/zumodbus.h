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

    void SetParity(int parity) override;
    void SetProtocolVersion(int version);
    int GetProtocolVersion() const { return ProtocolVersion; }
    void CommReceiveError(uint32_t bits) override;

    FramingSettings framing() const;

    int Mode = tmRtu;
    bool EndCheck = true;
    int AsciiOutput = amUpperCase;
    bool FrameError = false;
    int ExceptionCode = 0;
    int ResponseResult = 0;
    QByteArray QueryBytes;
    int RequestLength = 0;
    int ResponseLength = 0;
    int ExceptionLength = 0;

    // Longest query text taken from the QueryData callback.
    static constexpr int MaxQueryText = 4096;

protected:
    void BuildQuery() override;
    void CheckResponseComplete() override;
    void ProcessResponse() override;
    void CalcTxTime() override;
    void CalcSilentInterval() override;

    void DoRecvData(const QByteArray &block) override;
    void DoSendData(const QByteArray &block) override;
    void DoQueryFinish() override;

private:
    bool timedRtu() const;
    void applyParityCheck();

    int ProtocolVersion = pvGB19582_2008;
    ModbusEvents *Events = nullptr;
};

} // namespace rtulink
