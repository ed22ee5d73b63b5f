// The flat C interface: each handle function looks the handle up first and runs its body
// inside one catch-all; no failure crosses the interface.
#include "qtengineio.h"
#include "rtulink.h"
#include "zumodbushost.h"

#include <QHash>
#include <QMutex>
#include <QThread>
#include <cstring>

using rtulink::TZuModbus;
using rtulink::TZuModbusHost;

namespace {

// Handles are small numbers handed out once; the creating thread is kept beside the object
// so a call from another thread is refused without touching the object.
struct Registry
{
    // Each live handle maps to one host object and the thread that created it.
    struct Entry
    {
        // Owned through the registry: CreateObject allocates it and DestroyObject calls destroy()
        // on it after the entry is gone.
        TZuModbusHost *host = nullptr;
        // Compared with QThread::currentThread() on every lookup; it is never dereferenced.
        QThread *thread = nullptr;
    };
    // Guards both the map and the next counter; it is held only while the map is read or changed,
    // never while a host method runs.
    QMutex mutex;
    QHash<RtuHandle, Entry> entries;
    // Starts at 1 because 0 is the failure value: lookup rejects 0 and CreateObject returns it on
    // any failure.
    RtuHandle next = 1;
};

// A function-local static, so the registry is built on first use and C++ makes that first
// initialisation thread-safe.
Registry &registry()
{
    static Registry r;
    return r;
}

// Gives null for handle 0, for an unknown or destroyed handle, and for a call from any thread
// other than the creator, so every exported function treats all three cases the same.
TZuModbusHost *lookup(RtuHandle handle)
{
    if (handle == 0)
        return nullptr;
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.entries.constFind(handle);
    if (it == r.entries.constEnd() || it->thread != QThread::currentThread())
        return nullptr;
    return it->host;
}

// True becomes -1 (all bits set) and false becomes 0. Incoming RtuBool arguments are read the
// other way: any nonzero value counts as true.
RtuBool toBool(bool value)
{
    return value ? -1 : 0;
}

// Returns `failed` both when the handle is refused and when body throws, so the caller sees the
// same value for either. The body receives the host and the object returned by host->modbus().
template <typename R, typename F> R withHost(RtuHandle handle, R failed, F &&body)
{
    TZuModbusHost *host = lookup(handle);
    if (!host)
        return failed;
    try {
        return body(*host, host->modbus());
    } catch (...) {
        return failed;
    }
}

// Routes void bodies through the value overload with a dummy int result, so they share its lookup
// and catch-all.
template <typename F> void withHost(RtuHandle handle, F &&body)
{
    withHost(handle, 0, [&](TZuModbusHost &host, TZuModbus &m) {
        body(host, m);
        return 0;
    });
}

// Copies at most `limit` bytes and returns how many were copied. For example, 300 bytes with a
// limit of 256 give 256. A null buffer copies nothing and returns 0, so a caller cannot learn the
// length by passing null.
uint32_t copyOut(const QByteArray &bytes, uint8_t *buffer, int limit)
{
    if (!buffer)
        return 0;
    const int n = std::min<int>(int(bytes.size()), limit);
    if (n > 0)
        std::memcpy(buffer, bytes.constData(), size_t(n));
    return uint32_t(n);
}

// Only the low 16 bits of textLength are used: 0x10005 reads 5 characters. Each out pointer is
// optional; any that is given is written even when parsing fails, with whatever the parse left in
// it.
bool lengthsOf(TZuModbus &m, const char *text, uint32_t textLength, bool gbRules,
               int32_t *requestLength, int32_t *responseLength, int32_t *exceptionLength)
{
    rtulink::ParsedQuery parsed;
    const bool ok =
        m.lengthsOf(QByteArrayView(text, qsizetype(textLength & 0xFFFF)), gbRules, parsed);
    if (requestLength)
        *requestLength = parsed.requestLength;
    if (responseLength)
        *responseLength = parsed.responseLength;
    if (exceptionLength)
        *exceptionLength = parsed.exceptionLength;
    return ok;
}

} // namespace

extern "C" {

// Numbers are never reused: next only grows. Once next is 0 the function refuses, and a throwing
// allocation is caught, so both cases return 0.
RTULINK_API RtuHandle RTULINK_CALL CreateObject(void)
{
    try {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        if (r.next == 0)
            return 0; // every number has been handed out once
        const RtuHandle handle = r.next++;
        // The host is told its own handle and is stored together with the calling thread, which
        // becomes the only thread allowed to use it.
        r.entries.insert(handle, {new TZuModbusHost(handle), QThread::currentThread()});
        return handle;
    } catch (...) {
        return 0;
    }
}

// Works only from the creating thread; an unknown handle or a foreign thread makes this a silent
// no-op.
RTULINK_API void RTULINK_CALL DestroyObject(RtuHandle handle)
{
    TZuModbusHost *host = lookup(handle);
    if (!host)
        return;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        // The entry is removed before destroy() runs, so no later lookup can reach the host while
        // it is being torn down. destroy() then runs outside the lock.
        r.entries.remove(handle);
    }
    try {
        host->destroy();
    } catch (...) {
    }
}

// Generates a handle-only function returning RtuBool; a refused handle or an exception gives 0,
// the same as false.
#define HANDLE_BOOL(name, expr)                                                                    \
    RTULINK_API RtuBool RTULINK_CALL name(RtuHandle handle)                                        \
    {                                                                                              \
        return withHost(handle, RtuBool(0),                                                        \
                        [&](TZuModbusHost &, TZuModbus &m) { return toBool(expr); });              \
    }
// Generates a handle-only function with no result; a refused handle does nothing.
#define HANDLE_VOID(name, stmt)                                                                    \
    RTULINK_API void RTULINK_CALL name(RtuHandle handle)                                           \
    {                                                                                              \
        withHost(handle, [&](TZuModbusHost &, TZuModbus &m) { stmt; });                            \
    }
// Generates a getter/setter pair. The getter returns 0 on failure, which cannot be told apart from
// a real 0. The setter does nothing on failure.
#define GET_SET(type, getter, setter, getExpr, setStmt)                                            \
    RTULINK_API type RTULINK_CALL getter(RtuHandle handle)                                         \
    {                                                                                              \
        return withHost(handle, type(0),                                                           \
                        [&](TZuModbusHost &, TZuModbus &m) { return type(getExpr); });             \
    }                                                                                              \
    RTULINK_API void RTULINK_CALL setter(RtuHandle handle, type value)                             \
    {                                                                                              \
        withHost(handle, [&](TZuModbusHost &, TZuModbus &m) { setStmt; });                         \
    }
// The setter treats any nonzero value as true; the getter reports true as -1.
#define GET_SET_BOOL(getter, setter, get, set)                                                     \
    GET_SET(RtuBool, getter, setter, toBool(m.get()), m.set(value != 0))
// Stores the caller's function pointer into the host's Slots as given; a refused handle leaves the
// slot unchanged.
#define SET_CALLBACK(name, type, slot)                                                             \
    RTULINK_API void RTULINK_CALL name(RtuHandle handle, type proc)                                \
    {                                                                                              \
        withHost(handle, [&](TZuModbusHost &host, TZuModbus &) { host.Slots.slot = proc; });       \
    }

// OpenPort and ResetPort report their results through toBool; ClosePort and the query controls
// report nothing.
HANDLE_BOOL(OpenPort, m.OpenPort())
HANDLE_VOID(ClosePort, m.ClosePort())
HANDLE_BOOL(ResetPort, m.ResetPort())
HANDLE_VOID(PauseQuery, m.PauseQuery())
HANDLE_VOID(StopQuery, m.StopQuery())
HANDLE_VOID(TerminateQuery, m.TerminateQuery())
HANDLE_BOOL(GetPortOpen, m.portOpen())
HANDLE_BOOL(GetQueryPort, m.querying())

RTULINK_API RtuBool RTULINK_CALL StartQuery(RtuHandle handle, RtuBool continuous)
{
    // Any nonzero `continuous` selects true.
    return withHost(handle, RtuBool(0), [&](TZuModbusHost &, TZuModbus &m) {
        return toBool(m.StartQuery(continuous != 0));
    });
}

RTULINK_API uint32_t RTULINK_CALL GetModemStatus(RtuHandle handle)
{
    return withHost(handle, uint32_t(0),
                    [&](TZuModbusHost &, TZuModbus &m) { return m.ModemStatus(); });
}

// Only the low 16 bits of length count: 0x10000 becomes 0. A zero length or null data returns
// false without calling WriteFrame.
RTULINK_API RtuBool RTULINK_CALL SendData(RtuHandle handle, const uint8_t *data, uint32_t length)
{
    return withHost(handle, RtuBool(0), [&](TZuModbusHost &, TZuModbus &m) {
        const int n = int(length & 0xFFFF);
        if (!data || n == 0)
            return RtuBool(0);
        return toBool(m.WriteFrame(QByteArray(reinterpret_cast<const char *>(data), n)));
    });
}

RTULINK_API double RTULINK_CALL GetSendDataTime(RtuHandle handle)
{
    // Returns 0.0 when the handle is refused.
    return withHost(handle, 0.0, [&](TZuModbusHost &, TZuModbus &m) {
        return rtulink::localDays(m.sendDataTime());
    });
}

RTULINK_API double RTULINK_CALL GetRecvDataTime(RtuHandle handle)
{
    return withHost(handle, 0.0, [&](TZuModbusHost &, TZuModbus &m) {
        return rtulink::localDays(m.recvDataTime());
    });
}

// The port number is masked to 16 bits in both directions. Parity, stop bits, mode, ASCII output
// and protocol version keep only their low 8 bits when set.
GET_SET_BOOL(GetProtocolEnabled, SetProtocolEnabled, protocolEnabled, setProtocolEnabled)
GET_SET_BOOL(GetBroadcastFlag, SetBroadcastFlag, broadcastFlag, setBroadcastFlag)
GET_SET(int32_t, GetFrameInterval, SetFrameInterval, m.frameInterval(), m.setFrameInterval(value))
GET_SET(int32_t, GetQueryInterval, SetQueryInterval, m.queryInterval(), m.setQueryInterval(value))
GET_SET(int32_t, GetQueryTimeout, SetQueryTimeout, m.queryTimeout(), m.setQueryTimeout(value))
GET_SET(int32_t, GetPreviewTimeout, SetPreviewTimeout, m.previewTimeout(),
        m.setPreviewTimeout(value))
GET_SET(uint32_t, GetPortNum, SetPortNum, m.GetPortNum() & 0xFFFF,
        m.SetPortNum(int(value & 0xFFFF)))
GET_SET(int32_t, GetBaudrate, SetBaudrate, m.serial().baudRate, m.SetBaudrate(value))
GET_SET(uint32_t, GetDataBits, SetDataBits, m.serial().byteSize, m.SetDataBits(int(value & 0xFFFF)))
GET_SET(uint32_t, GetParity, SetParity, m.serial().parity, m.SetParity(int(value & 0xFF)))
GET_SET(uint32_t, GetStopBits, SetStopBits, m.serial().stopBits, m.SetStopBits(int(value & 0xFF)))
GET_SET(RtuBool, GetRtsCtsFlow, SetRtsCtsFlow, toBool(m.serial().rtsCtsFlow),
        m.SetRtsCtsFlow(value != 0))
GET_SET_BOOL(GetIgnoreNullQuery, SetIgnoreNullQuery, ignoreNullQuery, setIgnoreNullQuery)
GET_SET(uint32_t, GetMode, SetMode, m.mode(), m.setMode(int(value & 0xFF)))
GET_SET_BOOL(GetEndCheck, SetEndCheck, endCheck, setEndCheck)
GET_SET(uint32_t, GetAsciiOutput, SetAsciiOutput, m.asciiOutput(),
        m.setAsciiOutput(int(value & 0xFF)))
GET_SET(uint32_t, GetProtocolVersion, SetProtocolVersion, m.GetProtocolVersion(),
        m.SetProtocolVersion(int(value & 0xFF)))

RTULINK_API RtuBool RTULINK_CALL GetLength(RtuHandle handle, const char *text, uint32_t textLength,
                                           int32_t *requestLength, int32_t *responseLength)
{
    // Uses the non-GB rules and asks for no exception length; a null text returns false before any
    // parsing.
    return withHost(handle, RtuBool(0), [&](TZuModbusHost &, TZuModbus &m) {
        if (!text)
            return RtuBool(0);
        return toBool(
            lengthsOf(m, text, textLength, false, requestLength, responseLength, nullptr));
    });
}

// The same as GetLength but with the GB rule flag set, and it also fills the exception length.
RTULINK_API RtuBool RTULINK_CALL GetLengthWE(RtuHandle handle, const char *text,
                                             uint32_t textLength, int32_t *requestLength,
                                             int32_t *responseLength, int32_t *exceptionLength)
{
    return withHost(handle, RtuBool(0), [&](TZuModbusHost &, TZuModbus &m) {
        if (!text)
            return RtuBool(0);
        return toBool(
            lengthsOf(m, text, textLength, true, requestLength, responseLength, exceptionLength));
    });
}

// Copies at most RTULINK_MAX_QUERY_DATA bytes, so the caller's buffer must hold that many; the
// result is the count copied.
RTULINK_API uint32_t RTULINK_CALL GetQueryData(RtuHandle handle, uint8_t *buffer)
{
    return withHost(handle, uint32_t(0), [&](TZuModbusHost &, TZuModbus &m) {
        return copyOut(m.framedQuery(), buffer, RTULINK_MAX_QUERY_DATA);
    });
}

// Copies the raw receive buffer, capped at RTULINK_MAX_RESPONSE_DATA bytes.
RTULINK_API uint32_t RTULINK_CALL GetResponseData(RtuHandle handle, uint8_t *buffer)
{
    return withHost(handle, uint32_t(0), [&](TZuModbusHost &, TZuModbus &m) {
        return copyOut(m.receiveBuffer(), buffer, RTULINK_MAX_RESPONSE_DATA);
    });
}

// A refused handle reads as result 0, the same as a real result of 0.
RTULINK_API uint32_t RTULINK_CALL GetResponseResult(RtuHandle handle)
{
    return withHost(handle, uint32_t(0),
                    [&](TZuModbusHost &, TZuModbus &m) { return uint32_t(m.responseResult()); });
}

// Returns 0 when the handle is refused.
RTULINK_API int32_t RTULINK_CALL GetExceptionCode(RtuHandle handle)
{
    return withHost(handle, int32_t(0),
                    [&](TZuModbusHost &, TZuModbus &m) { return int32_t(m.exceptionCode()); });
}

// Some slots share a pointer type, for example F01 and F02 both take TF02ResponseProc.
SET_CALLBACK(SetOnRecvData, TRxTxDataProc, OnRecvData)
SET_CALLBACK(SetOnSendData, TRxTxDataProc, OnSendData)
SET_CALLBACK(SetOnQueryFinish, TNotifyProc, OnQueryFinish)
SET_CALLBACK(SetOnQueryData, TQueryDataProc, OnQueryData)
SET_CALLBACK(SetOnResponseError, TNotifyProc, OnResponseError)
SET_CALLBACK(SetOnF01Response, TF02ResponseProc, OnF01Response)
SET_CALLBACK(SetOnF02Response, TF02ResponseProc, OnF02Response)
SET_CALLBACK(SetOnF03Response, TF03ResponseProc, OnF03Response)
SET_CALLBACK(SetOnF04Response, TF03ResponseProc, OnF04Response)
SET_CALLBACK(SetOnF05Response, TF05ResponseProc, OnF05Response)
SET_CALLBACK(SetOnF06Response, TF05ResponseProc, OnF06Response)
SET_CALLBACK(SetOnF0FResponse, TF10ResponseProc, OnF0FResponse)
SET_CALLBACK(SetOnF10Response, TF10ResponseProc, OnF10Response)
SET_CALLBACK(SetOnF14Response, TF14ResponseProc, OnF14Response)
SET_CALLBACK(SetOnF15Response, TF14ResponseProc, OnF15Response)
SET_CALLBACK(SetOnRWF28Response, TF28ResponseProc, OnRWF28Response)
SET_CALLBACK(SetOnRWF29Response, TF10ResponseProc, OnRWF29Response)
SET_CALLBACK(SetOnZUFB0Response, TF10ResponseProc, OnZUFB0Response)
SET_CALLBACK(SetOnZUF6AResponse, TF10ResponseProc, OnZUF6AResponse)
SET_CALLBACK(SetOnExceptionResponse, TExceptionResponseProc, OnExceptionResponse)
SET_CALLBACK(SetOnAfterResponse, TNotifyProc, OnAfterResponse)

// Helpers without a handle.

RTULINK_API int32_t RTULINK_CALL GetLRC8(const uint8_t *data, int32_t length)
{
    // These helpers take no handle, so they skip the registry and its thread check.
    return rtulink::Lrc8(data, length);
}

RTULINK_API int32_t RTULINK_CALL GetCRC16(const uint8_t *data, int32_t length)
{
    return rtulink::Crc16(data, length);
}

// A null pointer gives 0 instead of being read; `swap` is true for any nonzero value.
RTULINK_API int32_t RTULINK_CALL ModToLong(const uint16_t *words, RtuBool swap)
{
    return words ? rtulink::modToLong(words, swap != 0) : 0;
}

RTULINK_API float RTULINK_CALL ModToFloat(const uint16_t *words, RtuBool swap)
{
    return words ? rtulink::modToFloat(words, swap != 0) : 0.0f;
}

// A null pointer gives 0.
RTULINK_API uint32_t RTULINK_CALL ModHi(const uint32_t *value)
{
    return value ? rtulink::modHi(value) : 0;
}

RTULINK_API uint32_t RTULINK_CALL ModLo(const uint32_t *value)
{
    return value ? rtulink::modLo(value) : 0;
}

} // extern "C"
