#include "qtengineio.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <algorithm>

namespace rtulink {

QString resolveDevice(const QString &commName)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?COM([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(commName);
    if (!match.hasMatch())
        return {};
    bool ok = false;
    const int n = match.captured(1).toInt(&ok);
    if (!ok || n <= 0)
        return {};
    const QByteArray mapped = qgetenv(QStringLiteral("RTULINK_COM%1").arg(n).toLatin1());
    if (!mapped.isEmpty())
        return QString::fromLocal8Bit(mapped);
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

double localDays(qint64 msSinceEpoch)
{
    if (msSinceEpoch == 0)
        return 0.0;
    static const QDate epoch(1899, 12, 30);
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    return double(epoch.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

QtEngineIo::QtEngineIo(LineCounterReader counters) : LineErrors(std::move(counters))
{
    connect(&Port, &QSerialPort::readyRead, this, &QtEngineIo::readAvailable);
    connect(&Port, &QSerialPort::errorOccurred, this, &QtEngineIo::portError);
}

QtEngineIo::~QtEngineIo()
{
    Port.close();
}

bool QtEngineIo::openPort(const SerialSettings &settings)
{
    const QString device = resolveDevice(settings.commName);
    if (device.isEmpty())
        return false;
    Port.setPortName(device);
    if (!Port.open(QIODevice::ReadWrite)) {
        Port.clearError();
        return false;
    }
    ++Opened;
    Port.clear();
    applySettings(settings);
    LineErrors.start(int(Port.handle()));
    return true;
}

// Bytes not yet handed over go with the port.
void QtEngineIo::closePort()
{
    PauseTimer.stop();
    Pending.clear();
    LineErrors.stop();
    Port.close();
    Port.clearError();
}

// A pseudo-terminal refuses parity and the modem lines; the port works all the same, so a
// refused setting is not a failure.
void QtEngineIo::applySettings(const SerialSettings &s)
{
    ParityCheck = s.parityCheck;
    if (!Port.isOpen())
        return;
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    static const QSerialPort::StopBits stopBits[] = {
        QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};

    if (s.baudRate > 0)
        Port.setBaudRate(s.baudRate);
    Port.setDataBits(QSerialPort::DataBits(s.byteSize));
    Port.setParity(s.parity >= 0 && s.parity <= 4 ? parities[s.parity] : QSerialPort::NoParity);
    Port.setStopBits(s.stopBits >= 0 && s.stopBits <= 2 ? stopBits[s.stopBits]
                                                        : QSerialPort::OneStop);
    Port.setFlowControl(s.rtsCtsFlow ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    Port.setDataTerminalReady(true);
    if (!s.rtsCtsFlow)
        Port.setRequestToSend(true);
    Port.clearError();
}

// Straight to the driver: through QSerialPort every write would arm and disarm its write
// notifier, two more turns of the event loop per exchange. Only what the driver does not take
// at once is queued in QSerialPort.
bool QtEngineIo::write(const QByteArray &bytes)
{
    if (!Port.isOpen() || bytes.isEmpty() || bytes.size() > 0xFFFF)
        return false;
    qint64 done = 0;
#ifdef Q_OS_UNIX
    if (Port.bytesToWrite() == 0) {
        const ssize_t n = ::write(int(Port.handle()), bytes.constData(), size_t(bytes.size()));
        if (n > 0)
            done = n;
    }
#endif
    if (done < bytes.size()) {
        const qint64 rest = bytes.size() - done;
        if (Port.write(bytes.constData() + done, rest) != rest)
            return false;
        Port.flush();
    }
    return true;
}

uint32_t QtEngineIo::modemStatus()
{
    if (!Port.isOpen())
        return 0;
    const QSerialPort::PinoutSignals pins = Port.pinoutSignals();
    Port.clearError();
    uint32_t status = 0;
    if (pins & QSerialPort::ClearToSendSignal)
        status |= 0x10;
    if (pins & QSerialPort::DataSetReadySignal)
        status |= 0x20;
    if (pins & QSerialPort::RingIndicatorSignal)
        status |= 0x40;
    if (pins & QSerialPort::DataCarrierDetectSignal)
        status |= 0x80;
    return status;
}

void QtEngineIo::startStepTimer(int ms)
{
    StepTimer.start(ms);
}

void QtEngineIo::startStepTimerAt(qint64 monotonicUs)
{
    StepTimer.startAt(monotonicUs * 1000);
}

void QtEngineIo::stopStepTimer()
{
    StepTimer.stop();
}

bool QtEngineIo::stepTimerActive() const
{
    return StepTimer.isActive();
}

void QtEngineIo::startGapTimer(int ms)
{
    GapTimer.start(ms);
}

void QtEngineIo::stopGapTimer()
{
    GapTimer.stop();
}

qint64 QtEngineIo::now() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 QtEngineIo::monotonicUs() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void QtEngineIo::blockFor(int ms)
{
    QThread::msleep(ms);
}

void QtEngineIo::readAvailable()
{
    using namespace std::chrono;
    const auto now = steady_clock::now();
    // The line paused since the last read: the bytes before are a block of their own.
    if (!Pending.isEmpty() && now - LastRead > milliseconds(PauseMs))
        deliverPending();
    while (Port.isOpen()) {
        const qint64 available = Port.bytesAvailable();
        if (available <= 0)
            break;
        const qsizetype held = Pending.size();
        const qsizetype take =
            qsizetype(std::min<qint64>(available, TZuPolling::MaxReceiveBlock - held));
        Pending.resize(held + take);
        const qint64 got = Port.read(Pending.data() + held, take);
        Pending.resize(held + qsizetype(std::max<qint64>(got, 0)));
        if (got <= 0)
            break;
        if (Pending.size() >= TZuPolling::MaxReceiveBlock)
            deliverPending();
    }
    if (Pending.isEmpty())
        return;
    LastRead = now;
    if (Engine->CompletesAnswer(Pending)) {
        deliverPending();
        return;
    }
    // While an answer is awaited, a block that does not complete it is handed over when the
    // next bytes come after the pause, or at the end of the exchange: a wake-up of its own
    // would cost more than it gives. Otherwise the pause timer ends it; armed once per block,
    // when it expires it looks when the line was last heard.
    if (!Engine->AnswerAwaited() && !PauseTimer.isActive())
        PauseTimer.start(PauseMs);
}

// The block ends once the line has been quiet for more than PauseMs since the last read.
void QtEngineIo::pauseTimerExpired()
{
    using namespace std::chrono;
    const auto quiet = steady_clock::now() - LastRead;
    if (quiet < milliseconds(PauseMs)) {
        const auto rest =
            duration_cast<milliseconds>(milliseconds(PauseMs) - quiet + microseconds(999));
        PauseTimer.start(std::max(1, int(rest.count())));
        return;
    }
    deliverPending();
}

void QtEngineIo::deliverPending()
{
    PauseTimer.stop();
    if (Pending.isEmpty())
        return;
    QByteArray block;
    block.swap(Pending);
    const uint32_t errors = LineErrors.errorsSinceLastLook(ParityCheck);
    if (errors != 0)
        Engine->CommReceiveError(errors);
    Engine->CommReceiveData(block);
}

void QtEngineIo::flushReceived()
{
    deliverPending();
}

// Qt reports no parity, framing or overrun errors (the kernel's counters give them). A device that
// went away (a USB adapter pulled, the far end of a pty closed) signals a resource error (or, where
// the read finds the end of the file, a read error) and the serial object stops reading it: the
// engine closes the port and ends a running cycle (TZuPolling::PortLost).
void QtEngineIo::portError(QSerialPort::SerialPortError error)
{
    if (!Port.isOpen() || (error != QSerialPort::ReadError && error != QSerialPort::ResourceError))
        return;
    Port.clearError();
    // Not inside the port's own notification, nor inside an exchange step that wrote to it: on
    // the next turn of the event loop, unless the port has been closed (and opened again)
    // meanwhile.
    const quint64 opened = Opened;
    QMetaObject::invokeMethod(
        this,
        [this, opened] {
            if (opened == Opened && Port.isOpen() && Engine)
                Engine->PortLost();
        },
        Qt::QueuedConnection);
}

} // namespace rtulink
