#include "zupolling.h"

#include <algorithm>
#include <climits>

namespace rtulink {

namespace {
const QString devicePrefix = QStringLiteral("\\\\.\\COM");
constexpr uint8_t NullQueryByte = 0;
} // namespace

TZuPolling::TZuPolling(std::unique_ptr<EngineIo> io) : Io(std::move(io))
{
    Io->attach(this);
}

TZuPolling::~TZuPolling()
{
    TerminateQuery();
    if (PortOpen)
        Io->closePort();
}

bool TZuPolling::OpenPort()
{
    if (PortOpen)
        return true;
    InExchange = false;
    AwaitingResponse = false;
    FrameStart = 0;
    Querying = false;
    FramedQuery.clear();
    ReceiveBuffer.clear();
    PortOpen = Io->openPort(Serial);
    return PortOpen;
}

void TZuPolling::ClosePort()
{
    TerminateQuery();
    if (PortOpen) {
        Io->closePort();
        PortOpen = false;
    }
}

// A failed reopen leaves PortOpen set: ClosePort and OpenPort recover.
bool TZuPolling::ResetPort()
{
    if (!PortOpen)
        return false;
    Io->closePort();
    Io->blockFor(500);
    return Io->openPort(Serial);
}

bool TZuPolling::StartQuery(bool continuous)
{
    if (!PortOpen)
        return false;
    Continuous = continuous;
    Paused = false;
    if (!Querying) {
        Querying = true;
        SendNextQuery();
    }
    return true;
}

void TZuPolling::PauseQuery()
{
    if (Continuous) {
        Continuous = false;
        Paused = true;
    }
}

void TZuPolling::StopQuery()
{
    Continuous = false;
    Paused = false;
}

void TZuPolling::TerminateQuery()
{
    Querying = false;
    Continuous = false;
    Paused = false;
    Io->stopStepTimer();
    Io->stopGapTimer();
}

// Bytes received before the write are handed over first, then discarded with the buffer.
bool TZuPolling::WriteFrame(const QByteArray &bytes)
{
    if (PortOpen)
        Io->flushReceived();
    if (!PortOpen)
        return false;
    ReceiveBuffer.clear();
    const bool handedOver = !bytes.isEmpty() && Io->write(bytes);
    if (handedOver)
        DoSendData(bytes);
    return handedOver;
}

uint32_t TZuPolling::ModemStatus()
{
    return PortOpen ? Io->modemStatus() : 0;
}

void TZuPolling::SendNextQuery()
{
    Io->flushReceived(); // a block still being joined belongs before the send
    if (!Querying)
        return;
    ReceiveBuffer.clear();
    ResponseComplete = false;
    BroadcastFlag = false;
    AwaitingResponse = true;
    CheckDeadlineUs = 0;
    FrameStart = 0;
    const quint64 generation = ++Generation;

    BuildQuery();
    // The QueryData callback may have ended the cycle or started another exchange.
    if (generation != Generation || !Querying)
        return;

    if (IgnoreNullQuery && FramedQuery.size() == 1 && uint8_t(FramedQuery[0]) == NullQueryByte)
        FramedQuery.clear();
    WriteFrame(FramedQuery);
    if (generation != Generation)
        return;

    SendDataTime = Io->now();
    Step = stQueryWritten;
    SilentInterval = CalcSilentInterval();
    TxTime = CalcTxTime();
    InExchange = true;
    PollTimerTick();
}

void TZuPolling::PollTimerTick()
{
    Io->stopStepTimer();
    ++Step;
    if (!InExchange || !Querying)
        return;
    actOnStep();
}

qint64 TZuPolling::gap() const
{
    return std::max(SilentInterval, FrameInterval);
}

// Runs the steps that pass on without waiting, until one arms the step timer. The sums are
// taken in 64 bits: settings may lie anywhere in the int range.
void TZuPolling::actOnStep()
{
    const qint64 interval = std::max<qint64>(TxTime + gap(), QueryInterval);
    for (;;) {
        switch (Step) {
        case stTransmitWait: {
            const qint64 check = std::max<qint64>(TxTime, qint64(QueryInterval) - gap());
            if (check <= 0) {
                Step = stCompletionCheck;
                break;
            }
            // Nothing to wait for (the answer is complete, nothing was written): the check
            // can only finish, so the wait runs to the end of the finishing step.
            if (ResponseComplete || FramedQuery.isEmpty()) {
                Step = stFinishing;
                return waitStep(check + 1);
            }
            const qint64 window = QueryTimeout - interval;
            if (ProtocolEnabled && window > 0 && !BroadcastFlag) {
                CheckDeadlineUs = Io->monotonicUs() + check * 1000;
                Step = stAnswerWindow;
                return waitStep(check + window);
            }
            Step = stIntervalWait;
            return waitStep(check);
        }
        case stCompletionCheck:
            if (ResponseComplete || BroadcastFlag || FramedQuery.isEmpty())
                return finish();
            Step = stAnswerWindow;
            break;
        case stAnswerWindow: {
            const qint64 w = QueryTimeout - interval;
            if (w > 0)
                return waitStep(w);
            return finish();
        }
        case stWindowClosed:
            return finish();
        case stJudged:
            Io->flushReceived(); // bytes still being joined are part of the answer
            InExchange = false;
            AwaitingResponse = false;
            return QueryDone();
        default:
            return;
        }
    }
}

// A wait never exceeds the timer's range; longer ones are cut to it (about 24 days).
void TZuPolling::waitStep(qint64 ms)
{
    Io->startStepTimer(int(std::min<qint64>(ms, INT_MAX)));
}

void TZuPolling::finish()
{
    Step = stFinishing;
    waitStep(1);
}

void TZuPolling::QueryDone()
{
    if (InExchange || !Querying)
        return;
    const quint64 generation = Generation;
    ProcessResponse();
    // A callback may have ended the cycle or started a new exchange itself.
    if (generation != Generation || !Querying)
        return;
    if (Continuous) {
        const qint64 g = gap();
        if (g > 0)
            Io->startGapTimer(int(g));
        else
            SendNextQuery();
        return;
    }
    Querying = false;
    if (!Paused)
        DoQueryFinish();
}

void TZuPolling::IntervalTimerTick()
{
    Io->stopGapTimer();
    if (Querying)
        SendNextQuery();
}

void TZuPolling::CommReceiveData(const QByteArray &block)
{
    RecvDataTime = Io->now();
    DoRecvData(block);

    const qsizetype before = ReceiveBuffer.size();
    ReceiveBuffer.append(block.left(std::max<qsizetype>(0, ReceiveCapacity() - before)));
    if (AwaitingResponse && ProtocolEnabled) {
        if (FrameStart == 0) {
            const qsizetype at = block.indexOf(char(FrameStartChar));
            if (at >= 0)
                FrameStart = int(std::min<qsizetype>(before + at + 1, INT_MAX));
        }
        if (CheckResponseComplete())
            ResponseComplete = true;
    }
    if ((ResponseComplete || !ProtocolEnabled) && Io->stepTimerActive() && Step == stAnswerWindow) {
        // Complete before the completion check: the exchange finishes there, as if the check
        // had come (the check itself would only finish it).
        const qint64 check = CheckDeadlineUs;
        CheckDeadlineUs = 0;
        if (ResponseComplete && check > Io->monotonicUs()) {
            Step = stFinishing;
            Io->startStepTimerAt(check + 1000);
            return;
        }
        PollTimerTick();
    }
}

void TZuPolling::setBroadcastFlag(bool on)
{
    BroadcastFlag = on;
    if (on)
        broadcastFlagSet();
}

void TZuPolling::broadcastFlagSet()
{
    const qint64 check = CheckDeadlineUs;
    if (Step != stAnswerWindow || !Io->stepTimerActive() || check <= Io->monotonicUs())
        return;
    CheckDeadlineUs = 0;
    Step = stFinishing;
    Io->startStepTimerAt(check + 1000);
}

void TZuPolling::CommReceiveError(uint32_t)
{
}

void TZuPolling::PortLost()
{
    if (!PortOpen)
        return;
    Io->flushReceived(); // bytes that came before the loss belong to the exchange
    Io->closePort();
    PortOpen = false;
    if (!Querying)
        return;
    Continuous = false;
    Paused = false;
    Io->stopGapTimer();
    if (InExchange) {
        Io->stopStepTimer();
        CheckDeadlineUs = 0;
        Step = stFinishing;
        PollTimerTick(); // judged now: ResponseError or the answer, AfterResponse, QueryFinish
        return;
    }
    Querying = false;
    DoQueryFinish();
}

bool TZuPolling::CompletesAnswer(const QByteArray &) const
{
    return false;
}

void TZuPolling::SetPortNum(int n)
{
    const QString name = devicePrefix + QString::number(n);
    if (name == Serial.commName)
        return;
    ClosePort();
    Serial.commName = name;
}

int TZuPolling::GetPortNum() const
{
    bool ok = false;
    const int n = Serial.commName.mid(devicePrefix.size()).toInt(&ok);
    return ok ? n : 0;
}

void TZuPolling::SetBaudrate(int baud)
{
    Serial.baudRate = baud;
    if (PortOpen)
        Io->applySettings(Serial);
}

void TZuPolling::SetDataBits(int bits)
{
    Serial.byteSize = (bits >= 5 && bits <= 8) ? bits : 8;
    if (PortOpen)
        Io->applySettings(Serial);
}

void TZuPolling::SetParity(int parity)
{
    Serial.parity = parity;
    if (PortOpen)
        Io->applySettings(Serial);
}

void TZuPolling::SetStopBits(int stopBits)
{
    Serial.stopBits = stopBits;
    if (PortOpen)
        Io->applySettings(Serial);
}

void TZuPolling::SetRtsCtsFlow(bool on)
{
    Serial.rtsCtsFlow = on;
    if (PortOpen)
        Io->applySettings(Serial);
}

} // namespace rtulink
