/*
 * Fakes the Rtulink exports over one file-local State that every function shares, whatever handle
 * it is given. Calls that change the port or query state append their name, and any argument, to
 * State::calls; the plain getters and setters only read or write their field. bind() puts these
 * functions into an RtulinkApi table and hands it to bindRtulink. reset() restores the defaults,
 * state() lets a test set fields such as openResult or inspect them, and count() tallies the
 * recorded calls.
 */
#include "fakertulink.h"

namespace FakeRtulink {

namespace {

// One instance for all handles, so two created objects would share the same port and settings.
State current;

void note(const QString &call)
{
    current.calls.append(call);
}

RtuHandle createObject()
{
    note(QStringLiteral("CreateObject"));
    return current.nextHandle;
}
void destroyObject(RtuHandle h)
{
    note(QStringLiteral("DestroyObject(%1)").arg(h));
}
RtuBool openPort(RtuHandle)
{
    note(QStringLiteral("OpenPort"));
    current.portOpen = current.openResult;
    // RtuBool true is -1 and false 0 here, as in every getter below; openResult set to false makes
    // the open fail.
    return current.portOpen ? -1 : 0;
}
void closePort(RtuHandle)
{
    note(QStringLiteral("ClosePort"));
    current.portOpen = false;
    // Closing also ends a query, so GetQueryPort reads 0 after ClosePort.
    current.querying = false;
}
RtuBool startQuery(RtuHandle, RtuBool continuous)
{
    note(QStringLiteral("StartQuery(%1)").arg(continuous));
    // On a closed port StartQuery fails with 0 and querying stays false.
    if (!current.portOpen)
        return 0;
    current.querying = true;
    return -1;
}
void stopQuery(RtuHandle)
{
    // Only recorded: querying stays true until ClosePort.
    note(QStringLiteral("StopQuery"));
}
RtuBool getPortOpen(RtuHandle)
{
    return current.portOpen ? -1 : 0;
}
RtuBool getQueryPort(RtuHandle)
{
    return current.querying ? -1 : 0;
}
quint32 getPortNum(RtuHandle)
{
    return current.portNum;
}
void setPortNum(RtuHandle, quint32 v)
{
    // Keeps the low 16 bits, e.g. 0x12345 is stored as 0x2345.
    current.portNum = v & 0xFFFF;
}
qint32 getBaudrate(RtuHandle)
{
    return current.baudrate;
}
void setBaudrate(RtuHandle, qint32 v)
{
    current.baudrate = v;
}
quint32 getParity(RtuHandle)
{
    return current.parity;
}
void setParity(RtuHandle, quint32 v)
{
    // Keeps the low 8 bits, e.g. 0x1FF is stored as 0xFF; SetStopBits does the same.
    current.parity = v & 0xFF;
}
quint32 getStopBits(RtuHandle)
{
    return current.stopBits;
}
void setStopBits(RtuHandle, quint32 v)
{
    current.stopBits = v & 0xFF;
}
qint32 getQueryInterval(RtuHandle)
{
    return current.queryInterval;
}
void setQueryInterval(RtuHandle, qint32 v)
{
    current.queryInterval = v;
}
void setIgnoreNullQuery(RtuHandle, RtuBool v)
{
    note(QStringLiteral("SetIgnoreNullQuery(%1)").arg(v));
}
qint32 modToLong(const uint16_t *w, RtuBool)
{
    // First word is the high word: {0x1234, 0x5678} gives 0x12345678, and {0xFFFF, 0xFFFF} gives
    // -1; the flag is ignored.
    return qint32((quint32(w[0]) << 16) | w[1]);
}

} // namespace

State &state()
{
    return current;
}

void reset()
{
    // Also empties calls and closes the port, since these are State's defaults.
    current = State();
}

void bind()
{
    RtulinkApi api;
    api.CreateObject = createObject;
    api.DestroyObject = destroyObject;
    api.OpenPort = openPort;
    api.ClosePort = closePort;
    api.StartQuery = startQuery;
    api.StopQuery = stopQuery;
    api.GetQueryPort = getQueryPort;
    api.GetPortOpen = getPortOpen;
    api.GetPortNum = getPortNum;
    api.SetPortNum = setPortNum;
    api.GetBaudrate = getBaudrate;
    api.SetBaudrate = setBaudrate;
    api.GetParity = getParity;
    api.SetParity = setParity;
    api.GetStopBits = getStopBits;
    api.SetStopBits = setStopBits;
    api.GetQueryInterval = getQueryInterval;
    api.SetQueryInterval = setQueryInterval;
    api.SetIgnoreNullQuery = setIgnoreNullQuery;
    api.ModToLong = modToLong;
    bindRtulink(api); // the callback setters stay no-ops
}

// Matches whole entries only, so the argument text must be given exactly as note() wrote it.
int count(const QString &call)
{
    return int(current.calls.count(call));
}

} // namespace FakeRtulink
