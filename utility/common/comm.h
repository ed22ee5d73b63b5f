// The communication layer shared by the meter utilities: process-wide connection state, the
// query lists, the query-text helpers, the library callbacks and the query scheduler.
// Everything runs on the GUI thread; the library delivers its callbacks there.
#pragma once

#include "rtulink.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "commoutlet.h"
#include "queryqueue.h"

struct RtulinkApi;

// --- connection state ---------------------------------------------------------------------
extern RtuHandle rtulinkHandle; // the library object, 0 = none
extern int deviceAddress;       // Modbus slave address, first field of every query text
extern bool portConnected;      // port open and polling (or about to)
extern bool disconnectPending;  // disconnect asked for, not finished yet

// --- line settings --------------------------------------------------------------------------
struct PortSettings
{
    quint32 baud = 0;
    int parity = -1;   // SetParity code; negative: parity and stop bits stay
    int stopBits = -1; // SetStopBits code
    bool operator==(const PortSettings &) const = default;
};
// The line settings the program last asked the library for: the connection settings in force,
// whatever the port reports back (a pseudo-terminal keeps no parity, another library build may
// report what the driver took).
extern PortSettings lineInForce;
// Hands the settings to the library object and records them in force.
void putLineInForce(const PortSettings &line);

// --- queries --------------------------------------------------------------------------------
extern QueryQueue oneShotQueries; // sent once, first in first out, ahead of polling
// A query queued with a QueryFollowUp (oneShotQueries.append(text, followUp)) has it run by the
// connection, before the shown page sees the answer: acknowledged on its function-10
// acknowledgement; failed on an exception answer, on a damaged answer or none once it was sent,
// or when the next query is asked for without an acknowledgement having come. A closed
// connection drops it unrun when it was not sent.
// A read (function 01 to 04) goes to the address in force when it is sent: its address field is
// replaced with deviceAddress then, so reads queued behind an address change reach the meter
// where it is by then. Writes keep the address they were queued with.
// A page's one-time read (what queueCurrentPageReads queues: the identification reads and the
// page's sendInitialQuery reads) that gets no answer (none in time, or a damaged one; an
// exception answer is an answer) is asked again, first in the list, as long as the same page is
// shown on the same connection, until it is answered.
extern QString pollingQuery; // the shown page's periodic read for the coming exchange
extern int pollingStep;      // rotation counter shared by all pages' polling hooks

// The query text handed out for the exchange under way (one is in flight at a time, so an
// answer or exception belongs to it); empty before the first and once the connection closed.
const QString &queryInFlight();

// --- statistics -----------------------------------------------------------------------------
// Every query sent counts as a frame, and so does one that failed without having been sent (the
// port went from under it), so errors never outnumber frames.
extern int txFrameCount;
extern int responseErrorCount;

// --- meter identity -------------------------------------------------------------------------
extern QString deviceModel;     // model text, e.g. "Orvex 7104"; set from the utility's profile
extern QString meterVariant;    // "HF" or "HD"
extern QString firmwareVersion; // software version text, e.g. "2.01"
extern int modelIndex;          // 0 unknown, else 2, 3, 4 (5 for the Orvex 7205)
extern int displayModeFlag;     // 1 = the meter has a Chinese display
extern int enteredPassword;     // the four-digit password last accepted by InputPassword

// Every value above (and the frame lines and masks of the exchange under way) as at program
// start; the window outlet stays as it is.
void resetCommState();

// --- helpers --------------------------------------------------------------------------------
QString toHexField(qint64 value, int width);
QString wordToQueryBytes(quint32 value);
QString dwordToQueryBytes(quint32 value);
QString dateTimeText(int year, int month, int day, int hour, int minute, int second,
                     const QString &separator);
double textToNumber(const QString &text, bool *ok = nullptr);
void waitMs(int ms);

// The device address as the first field of a query text.
inline QString addressField()
{
    return toHexField(deviceAddress, 2);
}

// Queues a function-10 write whose data bytes are secret (a meter password): the frame is sent
// unchanged, but the TXD line shows its data bytes as "**".
void queuePasswordWrite(const QString &queryText);
// The same with the query's byte fields to hide named one by one (0 = address, 1 = function,
// 7 = first data byte of a function-10 write).
void queueMaskedQuery(const QString &queryText, const QList<int> &secretFields);

// Calls the shown page's updateButtonState / (identification reads, then) sendInitialQuery.
// queueCurrentPageReads starts a new page session: the reads it queues are the page's one-time
// reads (asked again, see above), and what an earlier page put back is dropped.
void updateCurrentPageButtons();
void queueCurrentPageReads();

// A read's text with its address field replaced by the device address in force; any other text
// as it is.
QString addressedNow(const QString &queryText);

// --- library callbacks ----------------------------------------------------------------------
void RTULINK_CALL onSendData(RtuHandle handle, const uint8_t *data, int32_t length);
void RTULINK_CALL onRecvData(RtuHandle handle, const uint8_t *data, int32_t length);
void RTULINK_CALL onQueryData(RtuHandle handle, char *buffer, uint16_t *length);
void RTULINK_CALL onF01Response(RtuHandle handle, uint32_t slave, uint32_t start,
                                const uint8_t *values, int32_t count);
void RTULINK_CALL onF03Response(RtuHandle handle, uint32_t slave, uint32_t start,
                                const uint16_t *values, int32_t count);
void RTULINK_CALL onF10Response(RtuHandle handle, uint32_t slave, uint32_t start, uint32_t count);
void RTULINK_CALL onResponseError(RtuHandle handle);
void RTULINK_CALL onExceptionResponse(RtuHandle handle, uint32_t slave, int32_t code);
void RTULINK_CALL onAfterResponse(RtuHandle handle);
// The cycle has ended: the port is closed and the lists emptied. When the library ended it
// because the port went away (GetPortOpen false, no disconnect asked for), the outlet is told.
void RTULINK_CALL onQueryFinish(RtuHandle handle);

// Registers the callbacks above with the library object (in the order the shell uses).
void registerCallbacks(const RtulinkApi &api, RtuHandle handle);

// Text of a frame line: prefix, then " XX" per byte, cut after eight bytes with "...".
// Bytes at the positions in masked show as "**".
QString frameLineText(const QString &prefix, const uint8_t *data, int length,
                      const QList<int> &masked = {});
