/*
 * Turns one Modbus master, run over the Qt platform layer, into plain callbacks for the handle:
 * the host registers itself as the master's event receiver and forwards each event to the matching
 * pointer in Slots, with Handle as the first argument. Every callback runs through invoke or
 * onQueryData, which count CallbackDepth and swallow exceptions. That lets destroy tell whether it
 * was called from inside a callback and defer the delete. Once Dying is set, no further callback
 * runs.
 */
#include "zumodbushost.h"

#include "qtengineio.h"

#include <vector>

namespace rtulink {

TZuModbusHost::TZuModbusHost(RtuHandle handle)
    : Handle(handle), Modbus(std::make_unique<QtEngineIo>())
{
    Modbus.setEvents(this);
}

TZuModbusHost::~TZuModbusHost()
{
    // Events are detached before the port closes, so nothing the close does reaches back into this
    // object while it is being destroyed.
    Modbus.setEvents(nullptr);
    Modbus.ClosePort();
}

void TZuModbusHost::destroy()
{
    Dying = true;
    Modbus.setEvents(nullptr);
    Modbus.ClosePort();
    // Inside a callback, the invoke frame and the master code below it still use this object, so
    // deletion is left to the event loop; otherwise the object goes at once.
    if (CallbackDepth > 0)
        deleteLater(); // the callback's caller still runs on this object
    else
        delete this;
}

template <typename Proc, typename... Args> void TZuModbusHost::invoke(Proc proc, Args... args)
{
    if (!proc || Dying)
        return;
    // A depth counter rather than a flag: a callback that triggers another callback still keeps
    // destroy from deleting the object under either one.
    ++CallbackDepth;
    try {
        proc(Handle, args...);
    } catch (...) {
    }
    --CallbackDepth;
}

void TZuModbusHost::onRecvData(const QByteArray &block)
{
    invoke(Slots.OnRecvData, reinterpret_cast<const uint8_t *>(block.constData()),
           int32_t(block.size()));
}

void TZuModbusHost::onSendData(const QByteArray &block)
{
    invoke(Slots.OnSendData, reinterpret_cast<const uint8_t *>(block.constData()),
           int32_t(block.size()));
}

void TZuModbusHost::onQueryFinish()
{
    invoke(Slots.OnQueryFinish);
}

// The length is preset to 0 and a length beyond the buffer is not trusted, so a careless
// callback cannot make the library read outside its buffer.
void TZuModbusHost::onQueryData(QByteArray &text)
{
    if (!Slots.OnQueryData || Dying)
        return;
    // The buffer is not cleared; only the first length bytes are copied. If a callback sets length
    // 10, exactly 10 bytes are taken. A length above RTULINK_QUERY_TEXT_SIZE leaves text empty,
    // and the master then writes its previous frame again.
    char buffer[RTULINK_QUERY_TEXT_SIZE];
    uint16_t length = 0;
    bool failed = false;
    ++CallbackDepth;
    try {
        Slots.OnQueryData(Handle, buffer, &length);
    } catch (...) {
        failed = true;
    }
    --CallbackDepth;
    // Dying is checked again because the callback itself may have called destroy.
    if (!failed && !Dying && length <= RTULINK_QUERY_TEXT_SIZE)
        text = QByteArray(buffer, length);
}

void TZuModbusHost::onResponseError()
{
    invoke(Slots.OnResponseError);
}

void TZuModbusHost::onExceptionResponse(uint8_t slave, int code)
{
    invoke(Slots.OnExceptionResponse, uint32_t(slave), int32_t(code));
}

void TZuModbusHost::onAfterResponse()
{
    invoke(Slots.OnAfterResponse);
}

void TZuModbusHost::answerWords(TF03ResponseProc proc, const Verdict &v)
{
    invoke(proc, uint32_t(v.slave), uint32_t(v.startAddr), v.words.constData(),
           int32_t(v.words.size()));
}

void TZuModbusHost::answerBools(TF02ResponseProc proc, const Verdict &v)
{
    invoke(proc, uint32_t(v.slave), uint32_t(v.startAddr), v.bools.constData(),
           int32_t(v.bools.size()));
}

void TZuModbusHost::answerFileRecords(TF14ResponseProc proc, const Verdict &v)
{
    // The items point into the arrays of v and are valid only during the call; the vector is freed
    // when this method returns.
    std::vector<TFileSubRespItem> items(size_t(v.subResps.size()));
    for (qsizetype i = 0; i < v.subResps.size(); ++i) {
        const FileSubResp &s = v.subResps[i];
        TFileSubRespItem &item = items[size_t(i)];
        // Value-initialised first, so any field of the item not set below is zero.
        item = TFileSubRespItem{};
        item.referenceType = s.referenceType;
        item.fileNumber = s.fileNumber;
        item.recordNumber = s.recordNumber;
        item.recordData = s.data.constData();
        item.recordLength = uint16_t(s.data.size());
    }
    invoke(proc, uint32_t(v.slave), items.data(), int32_t(items.size()));
}

void TZuModbusHost::onAnswer(const Verdict &v)
{
    const uint32_t slave = v.slave;
    const uint32_t start = v.startAddr;
    const uint32_t value = v.value;
    switch (v.event) {
    case AnswerEvent::F01:
        return answerBools(Slots.OnF01Response, v);
    case AnswerEvent::F02:
        return answerBools(Slots.OnF02Response, v);
    case AnswerEvent::F03:
        return answerWords(Slots.OnF03Response, v);
    case AnswerEvent::F04:
        return answerWords(Slots.OnF04Response, v);
    case AnswerEvent::F05:
        return invoke(Slots.OnF05Response, slave, start, value);
    case AnswerEvent::F06:
        return invoke(Slots.OnF06Response, slave, start, value);
    case AnswerEvent::F0F:
        return invoke(Slots.OnF0FResponse, slave, start, value);
    case AnswerEvent::F10:
        return invoke(Slots.OnF10Response, slave, start, value);
    case AnswerEvent::F29:
        return invoke(Slots.OnRWF29Response, slave, start, value);
    case AnswerEvent::FB0:
        return invoke(Slots.OnZUFB0Response, slave, start, value);
    case AnswerEvent::F6A:
        return invoke(Slots.OnZUF6AResponse, slave, start, value);
    case AnswerEvent::F14:
        return answerFileRecords(Slots.OnF14Response, v);
    case AnswerEvent::F15:
        return answerFileRecords(Slots.OnF15Response, v);
    case AnswerEvent::F28: {
        static const char empty = 0;
        // For an empty text the callback still gets a non-null pointer, paired with length 0.
        return invoke(Slots.OnRWF28Response, slave, start,
                      v.text.isEmpty() ? &empty : v.text.constData(), int32_t(v.text.size()));
    }
    default:
        return; // 0x83, 0x85, 0x91, 0xC3 and 0xC4 have no callback
    }
}

} // namespace rtulink
