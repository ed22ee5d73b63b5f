#include "zumodbus.h"

#include <algorithm>
#include <cmath>

namespace rtulink {

TZuModbus::TZuModbus(std::unique_ptr<EngineIo> io) : TZuPolling(std::move(io))
{
    setProtocolEnabled(true);
    Serial.parity = 2;
    applyParityCheck();
}

void TZuModbus::applyParityCheck()
{
    Serial.parityCheck = Framing.protocolVersion == pvGB19582_2008 && Serial.parity != 0;
}

void TZuModbus::SetParity(int parity)
{
    Serial.parity = parity;
    applyParityCheck();
    if (portOpen())
        io().applySettings(Serial);
}

void TZuModbus::SetProtocolVersion(int version)
{
    Framing.protocolVersion = version;
    applyParityCheck();
    if (portOpen())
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

    if (!protocolEnabled()) {
        FramedQuery = text;
        RequestLength = ResponseLength = ExceptionLength = 0;
    } else {
        const FramingSettings &settings = Framing;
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

bool TZuModbus::lengthsOf(QByteArrayView text, bool gbRules, ParsedQuery &out)
{
    const bool wasBroadcast = BroadcastFlag;
    const bool ok = gbRules ? ParseQueryGB(text, Framing, BroadcastFlag, out)
                            : ParseQueryOld(text, Framing, out);
    if (BroadcastFlag && !wasBroadcast)
        broadcastFlagSet();
    if (!ok)
        setParseFailure(out);
    return ok;
}

// Compares with the normal answer's length only; while no frame start has arrived FrameStart
// counts as 0.
bool TZuModbus::CheckResponseComplete() const
{
    return ReceiveBuffer.size() >= qsizetype(FrameStart) + ResponseLength - 1;
}

// Ends a received block early when it completes the normal answer, or an exception answer
// (RTU under the GB rules: the function code + 0x80 right after the frame start).
bool TZuModbus::CompletesAnswer(const QByteArray &pending) const
{
    if (!awaitingResponse() || !protocolEnabled())
        return false;
    const qsizetype held = ReceiveBuffer.size();
    qsizetype start = FrameStart;
    if (start == 0) {
        const qsizetype at = pending.indexOf(char(FrameStartChar));
        if (at >= 0)
            start = held + at + 1;
    }
    const qsizetype size = held + pending.size();
    if (size >= start + ResponseLength - 1)
        return true;
    if (start == 0 || Framing.ascii() || Framing.oldRules() || ExceptionLength <= 0 ||
        QueryBytes.size() < 2 || size < start + ExceptionLength - 1)
        return false;
    const qsizetype function = start; // 0-based position of the byte after the frame start
    const int code =
        function < held ? uint8_t(ReceiveBuffer[function]) : uint8_t(pending[function - held]);
    return code == uint8_t(QueryBytes[1]) + 0x80;
}

// Room for the expected answer or exception answer and for noise or an echo of the request
// before it, up to a ceiling against endless streams of noise.
qsizetype TZuModbus::ReceiveCapacity() const
{
    const qsizetype expected = std::max(ResponseLength, ExceptionLength);
    return std::min<qsizetype>(expected + RTULINK_MAX_RESPONSE_DATA, MaxReceiveCeiling);
}

void TZuModbus::ProcessResponse()
{
    JudgeInput in;
    in.received = ReceiveBuffer;
    in.queryBytes = QueryBytes;
    in.responseLength = ResponseLength;
    in.exceptionLength = ExceptionLength;
    in.settings = Framing;
    in.protocolEnabled = protocolEnabled();
    in.broadcast = BroadcastFlag;
    in.frameError = FrameError;

    const Verdict verdict = judgeResponse(in);
    ResponseResult = verdict.result;
    ExceptionCode = verdict.exceptionCode;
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
    return protocolEnabled() && Framing.mode == tmRtu &&
           Framing.protocolVersion == pvGB19582_2008 && Serial.baudRate > 0;
}

// Rounded to the nearest integer, a half to the even neighbour.
static int roundMs(double ms)
{
    return ms < 1e9 ? int(std::nearbyint(ms)) : 1000000000;
}

int TZuModbus::CalcSilentInterval() const
{
    return timedRtu() ? roundMs(38500.0 / Serial.baudRate) : 0;
}

int TZuModbus::CalcTxTime() const
{
    return timedRtu() ? roundMs((RequestLength + 3.5) * 11.0 * 1000.0 / Serial.baudRate) : 0;
}

// Under the old rules receive errors are ignored.
void TZuModbus::CommReceiveError(uint32_t bits)
{
    if (protocolEnabled() && Framing.protocolVersion == pvGB19582_2008 &&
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
