/*
 * Rtulink: Modbus RTU/ASCII serial master.
 *
 * A caller creates a master with CreateObject, sets it up, opens its port and
 * starts the query cycle. Query texts are handed over through the QueryData
 * callback; answers, exceptions and errors come back through callbacks that run
 * on the thread that called CreateObject, from that thread's Qt event loop (or
 * from inside StartQuery, for the first exchange).
 *
 * Conventions
 *  - Every argument and result uses a 32-bit slot. Booleans: any non-zero
 *    argument is true; a Boolean result is -1 (true) or 0 (false). 8- and 16-bit
 *    arguments are read from the low bits of their slot only.
 *  - A handle is a small non-zero number from a registry. 0, a number never
 *    returned, and a destroyed handle all act alike: the call does nothing and
 *    returns 0 (0.0 for the time stamps).
 *  - No failure crosses the interface: a failing call returns 0 and says nothing.
 *  - Threads: every handle function must be called on the thread that created
 *    the handle. Calls from any other thread are unsupported; they are refused
 *    (no effect, result 0) and never touch the object. The six helpers without
 *    a handle may be called from any thread.
 *  - DestroyObject may be called from inside a callback of the same handle: the
 *    handle stops working at once and the object is freed after the callback
 *    has returned, when control is back in the event loop.
 *  - Blocks handed to a callback are valid during that call only.
 *
 * Event loop
 *  - The caller must create a QCoreApplication (or QApplication) and run its
 *    event loop on the thread that calls CreateObject: every exchange after
 *    StartQuery, every received block and every callback is delivered there.
 *
 * Received blocks (OnRecvData)
 *  - Bytes from the line are joined into one block until the line pauses for
 *    more than 5 ms or 2048 bytes are together. While the protocol is on and an
 *    answer is awaited, a block also ends as soon as its bytes complete the
 *    expected answer (or, RTU under the GB rules, the exception answer), so a
 *    complete answer is not held back for the pause; a block that does not
 *    complete it is handed over when the next bytes arrive after the pause, or
 *    at the end of the exchange (before the answer callbacks) at the latest.
 *
 * Line errors
 *  - Qt's serial port reports no parity, framing or overrun errors. On Linux
 *    the kernel's per-port counters (TIOCGICOUNT) are read each time a block
 *    is handed over; errors counted since the last look (parity errors only
 *    while parity checking is on: GB rules with a parity bit) make the answer
 *    of the exchange bad under the GB rules. A device without the counters
 *    (a pseudo-terminal) and other platforms report none.
 *
 * A port that goes away
 *  - When the open device goes away (a USB adapter pulled, the far end of a
 *    pseudo-terminal closed: the serial port reports a resource or read error),
 *    the library closes the port: GetPortOpen turns false and StartQuery
 *    returns false until OpenPort succeeds again. A running cycle ends: the
 *    exchange under way is judged at once (ResponseError unless its answer
 *    had already come, then AfterResponse), then QueryFinish follows, also
 *    for a continuous or paused cycle; between exchanges QueryFinish comes at
 *    once. A QueryFinish the caller did not ask for is thus told by GetPortOpen
 *    being false inside it (after StopQuery the port is still open there).
 *    Without a running cycle no callback comes.
 *
 * Buffer sizes
 *  - GetQueryData copies at most RTULINK_MAX_QUERY_DATA bytes (a framed query
 *    never exceeds it).
 *  - The receive buffer keeps, per exchange, as many bytes as the expected
 *    answer or exception answer plus RTULINK_MAX_RESPONSE_DATA for noise before
 *    it, at most 1 MiB; bytes beyond that are dropped. Answers are judged over
 *    all of it. GetResponseData copies the first RTULINK_MAX_RESPONSE_DATA
 *    bytes at most, so a buffer of that size is always large enough.
 *  - The QueryData callback's buffer holds RTULINK_QUERY_TEXT_SIZE bytes. Its
 *    length is preset to 0; a length above the buffer size is not trusted and
 *    the text is taken as empty.
 */
#ifndef RTULINK_H
#define RTULINK_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define RTULINK_CALL __stdcall
#else
#define RTULINK_CALL
#endif

#if defined(_WIN32)
#if defined(RTULINK_BUILDING)
#define RTULINK_API __declspec(dllexport)
#else
#define RTULINK_API __declspec(dllimport)
#endif
#else
#define RTULINK_API __attribute__((visibility("default")))
#endif

#define RTULINK_QUERY_TEXT_SIZE 4096
#define RTULINK_MAX_QUERY_DATA 4096
#define RTULINK_MAX_RESPONSE_DATA 8192

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t RtuHandle;
typedef int32_t RtuBool;

/* Result codes of a judged answer (GetResponseResult). */
enum { rrOk = 0, rrNoResponse = 1, rrBadFrame = 2, rrMismatch = 3, rrException = 4 };

/* One file-record sub-response (functions 0x14 and 0x15); 16 bytes on 32-bit
   Windows, where the record pointer is 4 bytes wide. */
typedef struct TFileSubRespItem
{
    uint8_t referenceType;
    uint8_t padding1;
    uint16_t fileNumber;
    uint16_t recordNumber;
    uint16_t padding2;
    const uint16_t *recordData;
    uint16_t recordLength;
    uint16_t padding3;
} TFileSubRespItem;

/* Callback types; the handle comes first in every one. */
typedef void(RTULINK_CALL *TNotifyProc)(RtuHandle handle);
typedef void(RTULINK_CALL *TRxTxDataProc)(RtuHandle handle, const uint8_t *data, int32_t length);
typedef void(RTULINK_CALL *TQueryDataProc)(RtuHandle handle, char *buffer, uint16_t *length);
typedef void(RTULINK_CALL *TF02ResponseProc)(RtuHandle handle, uint32_t slave,
                                             uint32_t startAddress, const uint8_t *values,
                                             int32_t count);
typedef void(RTULINK_CALL *TF03ResponseProc)(RtuHandle handle, uint32_t slave,
                                             uint32_t startAddress, const uint16_t *values,
                                             int32_t count);
typedef void(RTULINK_CALL *TF05ResponseProc)(RtuHandle handle, uint32_t slave, uint32_t address,
                                             uint32_t value);
typedef void(RTULINK_CALL *TF10ResponseProc)(RtuHandle handle, uint32_t slave,
                                             uint32_t startAddress, uint32_t count);
typedef void(RTULINK_CALL *TF14ResponseProc)(RtuHandle handle, uint32_t slave,
                                             const TFileSubRespItem *items, int32_t count);
typedef void(RTULINK_CALL *TF28ResponseProc)(RtuHandle handle, uint32_t slave,
                                             uint32_t startAddress, const char *text,
                                             int32_t length);
typedef void(RTULINK_CALL *TExceptionResponseProc)(RtuHandle handle, uint32_t slave,
                                                   int32_t exceptionCode);

/* The exports, in the library's export order. X(name, result, arguments). */
#define RTULINK_EXPORTS(X)                                                                         \
    X(CreateObject, RtuHandle, (void))                                                             \
    X(DestroyObject, void, (RtuHandle handle))                                                     \
    X(OpenPort, RtuBool, (RtuHandle handle))                                                       \
    X(ClosePort, void, (RtuHandle handle))                                                         \
    X(ResetPort, RtuBool, (RtuHandle handle))                                                      \
    X(StartQuery, RtuBool, (RtuHandle handle, RtuBool continuous))                                 \
    X(PauseQuery, void, (RtuHandle handle))                                                        \
    X(StopQuery, void, (RtuHandle handle))                                                         \
    X(TerminateQuery, void, (RtuHandle handle))                                                    \
    X(GetModemStatus, uint32_t, (RtuHandle handle))                                                \
    X(SendData, RtuBool, (RtuHandle handle, const uint8_t *data, uint32_t length))                 \
    X(GetPortOpen, RtuBool, (RtuHandle handle))                                                    \
    X(GetQueryPort, RtuBool, (RtuHandle handle))                                                   \
    X(GetSendDataTime, double, (RtuHandle handle))                                                 \
    X(GetRecvDataTime, double, (RtuHandle handle))                                                 \
    X(GetProtocolEnabled, RtuBool, (RtuHandle handle))                                             \
    X(SetProtocolEnabled, void, (RtuHandle handle, RtuBool value))                                 \
    X(GetBroadcastFlag, RtuBool, (RtuHandle handle))                                               \
    X(SetBroadcastFlag, void, (RtuHandle handle, RtuBool value))                                   \
    X(GetFrameInterval, int32_t, (RtuHandle handle))                                               \
    X(SetFrameInterval, void, (RtuHandle handle, int32_t value))                                   \
    X(GetQueryInterval, int32_t, (RtuHandle handle))                                               \
    X(SetQueryInterval, void, (RtuHandle handle, int32_t value))                                   \
    X(GetQueryTimeout, int32_t, (RtuHandle handle))                                                \
    X(SetQueryTimeout, void, (RtuHandle handle, int32_t value))                                    \
    X(GetPreviewTimeout, int32_t, (RtuHandle handle))                                              \
    X(SetPreviewTimeout, void, (RtuHandle handle, int32_t value))                                  \
    X(GetPortNum, uint32_t, (RtuHandle handle))                                                    \
    X(SetPortNum, void, (RtuHandle handle, uint32_t value))                                        \
    X(GetBaudrate, int32_t, (RtuHandle handle))                                                    \
    X(SetBaudrate, void, (RtuHandle handle, int32_t value))                                        \
    X(GetDataBits, uint32_t, (RtuHandle handle))                                                   \
    X(SetDataBits, void, (RtuHandle handle, uint32_t value))                                       \
    X(GetParity, uint32_t, (RtuHandle handle))                                                     \
    X(SetParity, void, (RtuHandle handle, uint32_t value))                                         \
    X(GetStopBits, uint32_t, (RtuHandle handle))                                                   \
    X(SetStopBits, void, (RtuHandle handle, uint32_t value))                                       \
    X(GetRtsCtsFlow, RtuBool, (RtuHandle handle))                                                  \
    X(SetRtsCtsFlow, void, (RtuHandle handle, RtuBool value))                                      \
    X(SetOnRecvData, void, (RtuHandle handle, TRxTxDataProc proc))                                 \
    X(SetOnSendData, void, (RtuHandle handle, TRxTxDataProc proc))                                 \
    X(SetOnQueryFinish, void, (RtuHandle handle, TNotifyProc proc))                                \
    X(GetLength, RtuBool,                                                                          \
      (RtuHandle handle, const char *text, uint32_t textLength, int32_t *requestLength,            \
       int32_t *responseLength))                                                                   \
    X(GetLengthWE, RtuBool,                                                                        \
      (RtuHandle handle, const char *text, uint32_t textLength, int32_t *requestLength,            \
       int32_t *responseLength, int32_t *exceptionLength))                                         \
    X(GetQueryData, uint32_t, (RtuHandle handle, uint8_t * buffer))                                \
    X(GetResponseData, uint32_t, (RtuHandle handle, uint8_t * buffer))                             \
    X(GetResponseResult, uint32_t, (RtuHandle handle))                                             \
    X(GetExceptionCode, int32_t, (RtuHandle handle))                                               \
    X(GetIgnoreNullQuery, RtuBool, (RtuHandle handle))                                             \
    X(SetIgnoreNullQuery, void, (RtuHandle handle, RtuBool value))                                 \
    X(GetMode, uint32_t, (RtuHandle handle))                                                       \
    X(SetMode, void, (RtuHandle handle, uint32_t value))                                           \
    X(GetEndCheck, RtuBool, (RtuHandle handle))                                                    \
    X(SetEndCheck, void, (RtuHandle handle, RtuBool value))                                        \
    X(GetAsciiOutput, uint32_t, (RtuHandle handle))                                                \
    X(SetAsciiOutput, void, (RtuHandle handle, uint32_t value))                                    \
    X(GetProtocolVersion, uint32_t, (RtuHandle handle))                                            \
    X(SetProtocolVersion, void, (RtuHandle handle, uint32_t value))                                \
    X(SetOnQueryData, void, (RtuHandle handle, TQueryDataProc proc))                               \
    X(SetOnResponseError, void, (RtuHandle handle, TNotifyProc proc))                              \
    X(SetOnF01Response, void, (RtuHandle handle, TF02ResponseProc proc))                           \
    X(SetOnF02Response, void, (RtuHandle handle, TF02ResponseProc proc))                           \
    X(SetOnF03Response, void, (RtuHandle handle, TF03ResponseProc proc))                           \
    X(SetOnF04Response, void, (RtuHandle handle, TF03ResponseProc proc))                           \
    X(SetOnF05Response, void, (RtuHandle handle, TF05ResponseProc proc))                           \
    X(SetOnF06Response, void, (RtuHandle handle, TF05ResponseProc proc))                           \
    X(SetOnF0FResponse, void, (RtuHandle handle, TF10ResponseProc proc))                           \
    X(SetOnF10Response, void, (RtuHandle handle, TF10ResponseProc proc))                           \
    X(SetOnF14Response, void, (RtuHandle handle, TF14ResponseProc proc))                           \
    X(SetOnF15Response, void, (RtuHandle handle, TF14ResponseProc proc))                           \
    X(SetOnRWF28Response, void, (RtuHandle handle, TF28ResponseProc proc))                         \
    X(SetOnRWF29Response, void, (RtuHandle handle, TF10ResponseProc proc))                         \
    X(SetOnZUFB0Response, void, (RtuHandle handle, TF10ResponseProc proc))                         \
    X(SetOnZUF6AResponse, void, (RtuHandle handle, TF10ResponseProc proc))                         \
    X(SetOnExceptionResponse, void, (RtuHandle handle, TExceptionResponseProc proc))               \
    X(SetOnAfterResponse, void, (RtuHandle handle, TNotifyProc proc))                              \
    X(GetLRC8, int32_t, (const uint8_t *data, int32_t length))                                     \
    X(GetCRC16, int32_t, (const uint8_t *data, int32_t length))                                    \
    X(ModToLong, int32_t, (const uint16_t *words, RtuBool swap))                                   \
    X(ModToFloat, float, (const uint16_t *words, RtuBool swap))                                    \
    X(ModHi, uint32_t, (const uint32_t *value))                                                    \
    X(ModLo, uint32_t, (const uint32_t *value))

#define RTULINK_DECLARE(name, result, args) RTULINK_API result RTULINK_CALL name args;
RTULINK_EXPORTS(RTULINK_DECLARE)
#undef RTULINK_DECLARE

/* Pointer types for binding the exports at run time: Pfn_<name>. */
#define RTULINK_POINTER_TYPE(name, result, args) typedef result(RTULINK_CALL *Pfn_##name) args;
RTULINK_EXPORTS(RTULINK_POINTER_TYPE)
#undef RTULINK_POINTER_TYPE

#ifdef __cplusplus
}
#endif

#endif
