#include "zumodbus.h"

#include <cmath>

namespace rtulink {

TZuModbus::TZuModbus(std::unique_ptr<EngineIo> io) : TZuPolling(std::move(io))
{
    ProtocolEnabled = true;
    NullQueryByte = 0;
    Serial.parity = 2;
    applyParityCheck();
}

FramingSettings TZuModbus::framing() const
{
    FramingSettings s;
    s.mode = Mode;
    s.endCheck = EndCheck;
    s.asciiOutput = AsciiOutput;
    s.protocolVersion = ProtocolVersion;
    return s;
}

void TZuModbus::applyParityCheck()
{
    Serial.parityCheck = ProtocolVersion == pvGB19582_2008 && Serial.parity != 0;
}

void TZuModbus::SetParity(int parity)
{
    Serial.parity = parity;
    applyParityCheck();
    if (PortOpen)
        io().applySettings(Serial);
}

void TZuModbus::SetProtocolVersion(int version)
{
    ProtocolVersion = version;
    applyParityCheck();
    if (PortOpen)
        io().applySettings(Serial);
}

void TZuModbus::BuildQuery()
{
    FrameError = false;
    QByteArray text;
    if (Events)
        Events->onQueryData(text);
    if (text.isEmpty())
        return; // the previous frame is written again
    text.truncate(MaxQueryText);

    if (!ProtocolEnabled) {
        FramedQuery = text;
        RequestLength = ResponseLength = ExceptionLength = 0;
    } else {
        const FramingSettings settings = framing();
        ParsedQuery parsed;
        bool ok;
        if (settings.oldRules()) {
            ExceptionLength = 0;
            parsed.exceptionLength = 0;
            ok = ParseQueryOld(text, settings, parsed);
        } else {
            ok = ParseQueryGB(text, settings, BroadcastFlag, parsed);
        }
        QueryBytes = parsed.bytes;
        if (ok) {
            RequestLength = parsed.requestLength;
            ResponseLength = parsed.responseLength;
            ExceptionLength = parsed.exceptionLength;
            FramedQuery = frameRequest(QueryBytes, settings);
        } else {
            RequestLength = 1;
            ResponseLength = 0;
            ExceptionLength = 0;
            FramedQuery = nullQuery();
        }
    }
    FrameStartChar = FramedQuery.isEmpty() ? 0 : uint8_t(FramedQuery[0]);
}

void TZuModbus::CheckResponseComplete()
{
    if (ReceiveBuffer.size() >= FrameStart + ResponseLength - 1)
        ResponseComplete = true;
}

void TZuModbus::ProcessResponse()
{
    JudgeInput in;
    in.received = ReceiveBuffer;
    in.queryBytes = QueryBytes;
    in.responseLength = ResponseLength;
    in.exceptionLength = ExceptionLength;
    in.settings = framing();
    in.protocolEnabled = ProtocolEnabled;
    in.broadcast = BroadcastFlag;
    in.frameError = FrameError;

    const Verdict verdict = judgeResponse(in);
    ResponseResult = verdict.result;
    ExceptionCode = verdict.exceptionCode;
    NoResponse = verdict.noResponse;
    if (Events) {
        switch (verdict.event) {
        case AnswerEvent::None:
            break;
        case AnswerEvent::ResponseError:
            Events->onResponseError();
            break;
        case AnswerEvent::Exception:
            Events->onExceptionResponse(verdict.slave, verdict.exceptionCode);
            break;
        default:
            Events->onAnswer(verdict);
            break;
        }
    }
    if (Events)
        Events->onAfterResponse();
}

// The transmit time and the 3.5-character gap count only for RTU under the GB rules.
bool TZuModbus::timedRtu() const
{
    return ProtocolEnabled && Mode == tmRtu && ProtocolVersion == pvGB19582_2008 &&
           Serial.baudRate > 0;
}

// Rounded to the nearest integer, a half to the even neighbour.
static int roundMs(double ms)
{
    return ms < 1e9 ? int(std::nearbyint(ms)) : 1000000000;
}

void TZuModbus::CalcSilentInterval()
{
    SilentInterval = timedRtu() ? roundMs(38500.0 / Serial.baudRate) : 0;
}

void TZuModbus::CalcTxTime()
{
    TxTime = timedRtu() ? roundMs((RequestLength + 3.5) * 11.0 * 1000.0 / Serial.baudRate) : 0;
}

void TZuModbus::CommReceiveError(uint32_t bits)
{
    if (ProtocolEnabled && ProtocolVersion == pvGB19582_2008 &&
        (bits & (ceOverrun | ceRxParity | ceFrame)))
        FrameError = true;
}

void TZuModbus::DoRecvData(const QByteArray &block)
{
    if (Events)
        Events->onRecvData(block);
}

void TZuModbus::DoSendData(const QByteArray &block)
{
    if (Events)
        Events->onSendData(block);
}

void TZuModbus::DoQueryFinish()
{
    if (Events)
        Events->onQueryFinish();
}

} // namespace rtulink
