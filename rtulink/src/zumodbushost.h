// The object a handle stands for: it owns one Modbus master and turns the master's events
// into calls of the caller's plain callbacks.
#pragma once

#include "rtulink.h"
#include "zumodbus.h"

#include <QObject>

namespace rtulink {

struct CallbackSlots
{
    TRxTxDataProc OnRecvData = nullptr;
    TRxTxDataProc OnSendData = nullptr;
    TNotifyProc OnQueryFinish = nullptr;
    TQueryDataProc OnQueryData = nullptr;
    TNotifyProc OnResponseError = nullptr;
    TF02ResponseProc OnF01Response = nullptr;
    TF02ResponseProc OnF02Response = nullptr;
    TF03ResponseProc OnF03Response = nullptr;
    TF03ResponseProc OnF04Response = nullptr;
    TF05ResponseProc OnF05Response = nullptr;
    TF05ResponseProc OnF06Response = nullptr;
    TF10ResponseProc OnF0FResponse = nullptr;
    TF10ResponseProc OnF10Response = nullptr;
    TF14ResponseProc OnF14Response = nullptr;
    TF14ResponseProc OnF15Response = nullptr;
    TF28ResponseProc OnRWF28Response = nullptr;
    TF10ResponseProc OnRWF29Response = nullptr;
    TF10ResponseProc OnZUFB0Response = nullptr;
    TF10ResponseProc OnZUF6AResponse = nullptr;
    TExceptionResponseProc OnExceptionResponse = nullptr;
    TNotifyProc OnAfterResponse = nullptr;
};

class TZuModbusHost : public QObject, private ModbusEvents
{
public:
    explicit TZuModbusHost(RtuHandle handle);
    ~TZuModbusHost() override;

    TZuModbus &modbus() { return Modbus; }
    CallbackSlots Slots;

    // Stops the master at once and silences every callback; the object itself is freed
    // now, or after the callback that asked for it has returned.
    void destroy();

private:
    void onRecvData(const QByteArray &block) override;
    void onSendData(const QByteArray &block) override;
    void onQueryFinish() override;
    void onQueryData(QByteArray &text) override;
    void onResponseError() override;
    void onExceptionResponse(uint8_t slave, int code) override;
    void onAnswer(const Verdict &verdict) override;
    void onAfterResponse() override;

    void answerWords(TF03ResponseProc proc, const Verdict &v);
    void answerBools(TF02ResponseProc proc, const Verdict &v);
    void answerFileRecords(TF14ResponseProc proc, const Verdict &v);

    // Runs one callback inside a catch-all; nothing runs once the object is being destroyed.
    template <typename Proc, typename... Args> void invoke(Proc proc, Args... args);

    RtuHandle Handle;
    TZuModbus Modbus;
    int CallbackDepth = 0;
    bool Dying = false;
};

} // namespace rtulink
