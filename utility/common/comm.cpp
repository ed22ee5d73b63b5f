#include "comm.h"

#include "addressedupdate.h"
#include "meterpage.h"
#include "rtulinkbinding.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QTime>
#include <QTimer>
#include <cstring>
#include <utility>

CommOutlet *commOutlet = nullptr;

RtuHandle rtulinkHandle = 0;
int deviceAddress = 1;
PortSettings lineInForce;
bool portConnected = false;
bool disconnectPending = false;

QueryQueue oneShotQueries;
QString pollingQuery;
int pollingStep = 0;

int txFrameCount = 0;
int responseErrorCount = 0;

QString deviceModel;
QString meterVariant;
QString firmwareVersion;
int modelIndex = 0;
int displayModeFlag = 0;
int enteredPassword = 0;

namespace {

// The mask of the query that was handed out last (its SendData follows in the same exchange).
QList<int> sendMask;
QString inFlight;
// The RXD line as shown: the prefix, then the bytes of the exchange's answer so far.
QString rxdLine;
// The follow-up of the query handed out last, until its answer settles it.
std::shared_ptr<const QueryFollowUp> inFlightFollowUp;
// Whether the query handed out last was written (its SendData came).
bool inFlightSent = false;
// The page session of the query handed out last when it is a page's one-time read, else 0.
quint64 inFlightPageSession = 0;
// The page session: a new one with every queueCurrentPageReads and every end of a connection.
quint64 pageSession = 0;

// A page's one-time read that got no answer goes first again, while its session lasts.
void askAgainIfPageRead()
{
    if (inFlightPageSession == 0 || inFlightPageSession != pageSession || !portConnected ||
        disconnectPending)
        return;
    QueuedQuery again{inFlight, {}};
    again.pageSession = inFlightPageSession;
    again.askedAgain = true;
    oneShotQueries.prepend(std::move(again));
}

enum class Settled { Acknowledged, Refused, Unanswered };

void settleFollowUp(Settled outcome)
{
    const std::shared_ptr<const QueryFollowUp> followUp = std::move(inFlightFollowUp);
    inFlightFollowUp.reset();
    if (!followUp)
        return;
    if (outcome == Settled::Acknowledged) {
        if (followUp->acknowledged)
            followUp->acknowledged();
    } else if (followUp->failed) {
        followUp->failed(outcome == Settled::Refused);
    }
}

void dropFollowUps()
{
    inFlightFollowUp.reset();
    forgetAddressedUpdates();
}

MeterPage *shownPage()
{
    return commOutlet ? commOutlet->shownPage() : nullptr;
}

// The frame lines keep the prefix and eight bytes (" XX" each); a longer line ends in "...".
constexpr int shownFrameChars = 24;

QString cutFrameLine(const QString &line, int prefixLength)
{
    if (line.size() > prefixLength + shownFrameChars)
        return line.left(prefixLength + shownFrameChars + 1) + QStringLiteral("...");
    return line;
}

QString bytesText(const uint8_t *data, int length, const QList<int> &masked, int firstIndex,
                  int maxBytes)
{
    QString text;
    const int n = qMin(length, maxBytes);
    for (int i = 0; i < n; ++i) {
        text += QLatin1Char(' ');
        if (masked.contains(firstIndex + i))
            text += QStringLiteral("**");
        else
            text += QStringLiteral("%1").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

} // namespace

const QString &queryInFlight()
{
    return inFlight;
}

QString toHexField(qint64 value, int width)
{
    QString digits =
        QString::number(value < 0 ? -static_cast<quint64>(value) : quint64(value), 16).toUpper();
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    QString text = sign + digits;
    while (text.size() < width)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString wordToQueryBytes(quint32 value)
{
    const QString hex = toHexField(value & 0xFFFF, 4);
    return QLatin1Char(',') + hex.left(2) + QLatin1Char(',') + hex.mid(2);
}

QString dwordToQueryBytes(quint32 value)
{
    return wordToQueryBytes(value >> 16) + wordToQueryBytes(value & 0xFFFF);
}

QString dateTimeText(int year, int month, int day, int hour, int minute, int second,
                     const QString &separator)
{
    QString datePart = QStringLiteral("0001-01-01");
    if (QDate::isValid(year, month, day)) {
        datePart = QStringLiteral("%1-%2-%3")
                       .arg(year, 4, 10, QLatin1Char('0'))
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(day, 2, 10, QLatin1Char('0'));
    }
    QString timePart = QStringLiteral("00:00:00");
    if (QTime::isValid(hour, minute, second, 0)) {
        timePart = QStringLiteral("%1:%2:%3")
                       .arg(hour, 2, 10, QLatin1Char('0'))
                       .arg(minute, 2, 10, QLatin1Char('0'))
                       .arg(second, 2, 10, QLatin1Char('0'));
    }
    return datePart + separator + timePart;
}

double textToNumber(const QString &text, bool *ok)
{
    qsizetype last = text.size() - 1;
    while (last >= 0 && !(text.at(last) >= QLatin1Char('0') && text.at(last) <= QLatin1Char('9')))
        --last;
    if (last < 0) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    bool converted = false;
    const double value = text.left(last + 1).toDouble(&converted);
    if (ok)
        *ok = converted;
    return converted ? value : 0.0;
}

void waitMs(int ms)
{
    // A nested loop serves every kind of event (timers, the library's callbacks, menu slots)
    // until the time is up.
    QEventLoop loop;
    QTimer::singleShot(qMax(ms, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void queuePasswordWrite(const QString &queryText)
{
    // A function-10 write: address, function, start (2), count (2), byte count, then the data.
    const qsizetype fields = queryText.count(QLatin1Char(',')) + 1;
    QList<int> secret;
    for (int i = 7; i < fields; ++i)
        secret.append(i);
    queueMaskedQuery(queryText, secret);
}

void queueMaskedQuery(const QString &queryText, const QList<int> &secretFields)
{
    oneShotQueries.append(queryText, secretFields);
}

void putLineInForce(const PortSettings &line)
{
    lineInForce.baud = line.baud;
    if (line.parity >= 0) {
        lineInForce.parity = line.parity;
        lineInForce.stopBits = line.stopBits;
    }
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;
    api->SetBaudrate(rtulinkHandle, qint32(line.baud));
    if (line.parity >= 0) {
        api->SetParity(rtulinkHandle, quint32(line.parity));
        api->SetStopBits(rtulinkHandle, quint32(line.stopBits));
    }
}

void resetCommState()
{
    // The connection.
    rtulinkHandle = 0;
    deviceAddress = 1;
    portConnected = false;
    disconnectPending = false;
    lineInForce = {};
    // The queries and the exchange under way.
    oneShotQueries.clear();
    dropFollowUps();
    pollingQuery.clear();
    pollingStep = 0;
    sendMask.clear();
    rxdLine.clear();
    inFlight.clear();
    inFlightSent = false;
    inFlightPageSession = 0;
    pageSession = 0;
    // The statistics.
    txFrameCount = 0;
    responseErrorCount = 0;
    // What is known of the meter.
    deviceModel.clear();
    meterVariant.clear();
    firmwareVersion.clear();
    modelIndex = 0;
    displayModeFlag = 0;
    // The password of a permission upgrade.
    enteredPassword = 0;
}

void updateCurrentPageButtons()
{
    if (MeterPage *page = shownPage())
        page->updateButtonState();
}

void queueCurrentPageReads()
{
    if (!commOutlet)
        return;
    // Another page, or another connection: what was put back for the page before is not asked
    // again.
    ++pageSession;
    oneShotQueries.removeAskedAgain();
    const qsizetype first = oneShotQueries.size();
    commOutlet->queueIdentificationQueries();
    if (MeterPage *page = shownPage())
        page->sendInitialQuery();
    oneShotQueries.markPageReads(first, pageSession);
}

QString addressedNow(const QString &queryText)
{
    if (!isReadQuery(queryText))
        return queryText;
    return addressField() + queryText.mid(queryText.indexOf(QLatin1Char(',')));
}

QString frameLineText(const QString &prefix, const uint8_t *data, int length,
                      const QList<int> &masked)
{
    if (!data || length <= 0)
        return prefix;
    // Nine bytes are enough to know that the line is cut.
    return cutFrameLine(prefix + bytesText(data, length, masked, 0, 9), int(prefix.size()));
}

void RTULINK_CALL onSendData(RtuHandle, const uint8_t *data, int32_t length)
{
    const int count = int(quint32(length) & 0xFFFF);
    rxdLine = QObject::tr("RXD: ");
    if (commOutlet) {
        commOutlet->showTxdLine(frameLineText(QObject::tr("TXD: "), data, count, sendMask));
        commOutlet->showRxdLine(rxdLine);
    }
    sendMask.clear();
    inFlightSent = true;
    ++txFrameCount;
}

void RTULINK_CALL onRecvData(RtuHandle, const uint8_t *data, int32_t length)
{
    if (!data || length <= 0 || rxdLine.contains(QStringLiteral("...")))
        return;
    const int prefixLength = int(QObject::tr("RXD: ").size());
    rxdLine = cutFrameLine(rxdLine + bytesText(data, int(length), {}, 0, 9), prefixLength);
    if (commOutlet)
        commOutlet->showRxdLine(rxdLine);
}

void RTULINK_CALL onQueryData(RtuHandle, char *buffer, uint16_t *length)
{
    // The exchange before this one brought no acknowledgement.
    settleFollowUp(Settled::Unanswered);
    pollingQuery.clear();
    if (MeterPage *page = shownPage())
        page->setPollingQuery();

    QString text;
    sendMask.clear();
    inFlightSent = false;
    inFlightPageSession = 0;
    if (!oneShotQueries.isEmpty()) {
        QueuedQuery query = oneShotQueries.takeFirst();
        text = std::move(query.text);
        sendMask = std::move(query.secretFields);
        inFlightFollowUp = std::move(query.followUp);
        inFlightPageSession = query.pageSession;
    } else {
        text = pollingQuery;
    }
    if (text.isEmpty())
        text = QStringLiteral("00");
    // A read queued before an address change took effect goes to the address in force now.
    text = addressedNow(text);
    inFlight = text;

    if (!buffer || !length)
        return;
    QByteArray bytes = text.toLatin1();
    // The buffer holds RTULINK_QUERY_TEXT_SIZE bytes: at most that less one, then the zero.
    if (bytes.size() > RTULINK_QUERY_TEXT_SIZE - 1)
        bytes.truncate(RTULINK_QUERY_TEXT_SIZE - 1);
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    buffer[bytes.size()] = '\0';
    *length = uint16_t(bytes.size());
}

void RTULINK_CALL onF01Response(RtuHandle, uint32_t, uint32_t start, const uint8_t *values,
                                int32_t count)
{
    if (MeterPage *page = shownPage(); page && values && count >= 0)
        page->handleF01Response(quint16(start), values, quint16(count));
}

void RTULINK_CALL onF03Response(RtuHandle, uint32_t, uint32_t start, const uint16_t *values,
                                int32_t count)
{
    if (!commOutlet || !values || count < 0)
        return;
    commOutlet->decodeIdentification(quint16(start), values, quint16(count));
    // The decoder may take the connection down, never the page: page changes wait for the
    // end of the exchange.
    if (MeterPage *page = shownPage())
        page->handleF03Response(quint16(start), values, quint16(count));
}

void RTULINK_CALL onF10Response(RtuHandle, uint32_t, uint32_t start, uint32_t count)
{
    settleFollowUp(Settled::Acknowledged);
    if (MeterPage *page = shownPage())
        page->handleF10Response(quint16(start), quint16(count));
}

void RTULINK_CALL onResponseError(RtuHandle)
{
    ++responseErrorCount;
    // A write that went out is unanswered now, not unsent, also when the cycle ends after this
    // exchange (a disconnect): the meter may have taken it.
    if (inFlightSent)
        settleFollowUp(Settled::Unanswered);
    // A query that was not written (the port failed under it) still counts among the frames.
    if (!inFlightSent && !inFlight.isEmpty()) {
        inFlightSent = true;
        ++txFrameCount;
    }
    askAgainIfPageRead();
}

void RTULINK_CALL onExceptionResponse(RtuHandle handle, uint32_t slave, int32_t code)
{
    settleFollowUp(Settled::Refused);
    if (MeterPage *page = shownPage())
        page->handleExceptionResponse(handle, quint8(slave), code);
}

void RTULINK_CALL onAfterResponse(RtuHandle)
{
    if (txFrameCount != 0) {
        if (commOutlet) {
            const double percent = double(responseErrorCount) / double(txFrameCount) * 100.0;
            commOutlet->showStatisticsLine(QObject::tr("Error:  ") + QStringLiteral("%1/%2  (%3%)")
                                                                         .arg(responseErrorCount)
                                                                         .arg(txFrameCount)
                                                                         .arg(percent, 0, 'f', 2));
        }
    } else {
        responseErrorCount = 0;
    }
    if (commOutlet)
        commOutlet->exchangeEnded();
}

void RTULINK_CALL onQueryFinish(RtuHandle)
{
    const RtulinkApi *api = rtulinkApi();
    // The library ends the cycle by itself only when the port went away.
    const bool portWentAway = portConnected && !disconnectPending && rtulinkHandle != 0 && api &&
                              api->GetPortOpen && !api->GetPortOpen(rtulinkHandle);
    oneShotQueries.clear();
    dropFollowUps();
    sendMask.clear();
    inFlight.clear();
    inFlightSent = false;
    inFlightPageSession = 0;
    ++pageSession;
    if (api)
        api->ClosePort(rtulinkHandle);
    portConnected = false;
    disconnectPending = false;
    rxdLine.clear();
    if (commOutlet) {
        commOutlet->connectionClosed();
        if (portWentAway)
            commOutlet->portWentAway();
    }
}

void registerCallbacks(const RtulinkApi &api, RtuHandle handle)
{
    api.SetOnSendData(handle, onSendData);
    api.SetOnRecvData(handle, onRecvData);
    api.SetOnQueryData(handle, onQueryData);
    api.SetOnF01Response(handle, onF01Response);
    api.SetOnF03Response(handle, onF03Response);
    api.SetOnF10Response(handle, onF10Response);
    api.SetOnZUF6AResponse(handle, onF10Response);
    api.SetOnResponseError(handle, onResponseError);
    api.SetOnExceptionResponse(handle, onExceptionResponse);
    api.SetOnAfterResponse(handle, onAfterResponse);
    api.SetOnQueryFinish(handle, onQueryFinish);
}
