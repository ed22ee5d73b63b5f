// Judging an answer against its request: a pure function from the request, the received
// bytes and the settings to a verdict with the decoded data.
#pragma once

#include "protocol.h"

#include <QList>

namespace rtulink {

// Which event the verdict raises before AfterResponse (at most one).
enum class AnswerEvent {
    None,
    ResponseError,
    Exception,
    F01,
    F02,
    F03,
    F04,
    F05,
    F06,
    F0F,
    F10,
    F14,
    F15,
    F28,
    F29,
    F83,
    F85,
    F91,
    FB0,
    F6A,
    FC3,
    FC4
};

struct FileSubResp
{
    uint8_t referenceType = 0;
    uint16_t fileNumber = 0;
    uint16_t recordNumber = 0;
    QList<uint16_t> data;
};

struct JudgeInput
{
    QByteArray received;    // the receive buffer since the send
    QByteArray queryBytes;  // the parsed request
    int responseLength = 0; // in units of the mode, check bytes included; 0: no answer expected
    int exceptionLength = 0;
    FramingSettings settings;
    bool protocolEnabled = true;
    bool broadcast = false;
    bool frameError = false; // a receive error during the exchange
};

struct Verdict
{
    int result = 0;          // ResponseResult: 0 rrOk .. 4 rrException
    int exceptionCode = -1;  // the exception code of an exception answer, else -1
    bool noResponse = false; // GB rules: nothing was received
    AnswerEvent event = AnswerEvent::None;

    // Event arguments; only those of `event` are filled.
    uint8_t slave = 0;           // request byte 0 (FC4: answer byte 2)
    uint16_t startAddr = 0;      // request bytes 2-3
    uint16_t value = 0;          // single-write value, or the count of a multiple write
    QList<uint8_t> bools;        // F01/F02: one 0 or 1 per value
    QList<uint16_t> words;       // F03/F04/F83/FC3
    QByteArray text;             // F28
    QList<FileSubResp> subResps; // F14/F15
    uint16_t devStatus = 0;      // FC3/FC4
    uint16_t rtdLength = 0;      // FC3
};

// Finds the frame in a working copy of the received bytes and checks its LRC or CRC; on
// success responseFrame holds the answer without check bytes (ASCII decoded to bytes) and
// at least its slave address and function code.
bool ExtractFrame(const JudgeInput &in, QByteArray &responseFrame);
// Compares the frame with the request, and checks that the frame holds every byte that the
// dispatch of its function code reads. exceptionCode becomes -1, or under the GB rules the
// code of an exception answer (which fails).
bool ValidateResponse(const QByteArray &responseFrame, const QByteArray &queryBytes,
                      const FramingSettings &settings, int &exceptionCode);

// Never reads outside `in`: any received bytes against any request give a verdict.
Verdict judgeResponse(const JudgeInput &in);

} // namespace rtulink
