// The library as a caller sees it: loaded by bare name with QLibrary, every export bound by
// name, and a recorder that turns the plain callbacks into a readable event log.
#pragma once

#include "rtulink.h"

#include <QByteArray>
#include <QHash>
#include <QLibrary>
#include <QStringList>
#include <functional>

// Binds the library at run time: RTULINK_EXPORTS lists every export once, and the two macros below
// expand that list into one function-pointer member per export and one resolve step per export, so
// the members and load() cover the same names.
struct RtulinkApi
{
#define RTULINK_MEMBER(name, result, args) Pfn_##name name = nullptr;
    RTULINK_EXPORTS(RTULINK_MEMBER)
#undef RTULINK_MEMBER

    QLibrary library{QStringLiteral("Rtulink")};
    // Names that load() could not resolve, in RTULINK_EXPORTS order; initTestCase prints them when
    // loading fails.
    QStringList missing;

    // Returns false at once when the library itself does not load, leaving every pointer null.
    // Otherwise it resolves each export and returns true only if none is missing, so a partial
    // library still fails but keeps the pointers it did find.
    bool load()
    {
        if (!library.load())
            return false;
// #name turns the member name into the symbol name, so each export is looked up by exactly the
// name its member carries.
#define RTULINK_RESOLVE(name, result, args)                                                        \
    name = reinterpret_cast<Pfn_##name>(library.resolve(#name));                                   \
    if (!name)                                                                                     \
        missing << QStringLiteral(#name);
        RTULINK_EXPORTS(RTULINK_RESOLVE)
#undef RTULINK_RESOLVE
        return missing.isEmpty();
    }
};

// Records every callback of the handles it is attached to, in order.
class CallbackLog
{
public:
    QStringList log;
    QList<QByteArray> queue;                   // query texts handed out by QueryData
    std::function<void(const QString &)> hook; // runs after an event was logged

    // The callbacks are plain function pointers that receive only the handle, so the handle-to-log
    // map is how a static callback finds this object. F01 and F02 share one recorder, as do
    // F03/F04, F05/F06 and F0F/F10. Attaching a second log to the same handle replaces the first.
    void attach(RtulinkApi &api, RtuHandle h)
    {
        logs()[h] = this;
        api.SetOnQueryData(h, &queryData);
        api.SetOnSendData(h, &sendData);
        api.SetOnRecvData(h, &recvData);
        api.SetOnResponseError(h, &responseError);
        api.SetOnExceptionResponse(h, &exception);
        api.SetOnAfterResponse(h, &afterResponse);
        api.SetOnQueryFinish(h, &queryFinish);
        api.SetOnF01Response(h, &bits);
        api.SetOnF02Response(h, &bits);
        api.SetOnF03Response(h, &words);
        api.SetOnF04Response(h, &words);
        api.SetOnF05Response(h, &single);
        api.SetOnF06Response(h, &single);
        api.SetOnF0FResponse(h, &multiple);
        api.SetOnF10Response(h, &multiple);
    }
    // Must run before the attached log is destroyed, since the map holds a raw pointer; afterwards
    // events for the handle are dropped and QueryData hands out empty text.
    static void detach(RtuHandle h) { logs().remove(h); }

    qsizetype count(const QString &prefix) const
    {
        qsizetype n = 0;
        for (const QString &line : log)
            n += line.startsWith(prefix);
        return n;
    }
    // The log with the RecvData blocks of one answer folded into one line.
    QStringList folded() const
    {
        // "RecvData" is eight characters, so mid(8) keeps the leading space: "RecvData 01 03"
        // followed by "RecvData 04 00" folds into "RecvData 01 03 04 00". Only adjacent RecvData
        // lines merge.
        QStringList out;
        for (const QString &line : log) {
            if (line.startsWith("RecvData") && !out.isEmpty() && out.last().startsWith("RecvData"))
                out.last() += line.mid(8);
            else
                out << line;
        }
        return out;
    }

private:
    static QHash<RtuHandle, CallbackLog *> &logs()
    {
        static QHash<RtuHandle, CallbackLog *> map;
        return map;
    }
    // Events for a handle with no attached log are dropped. The hook runs after the line is
    // appended, so it already finds that line in the log.
    static void note(RtuHandle h, const QString &what)
    {
        CallbackLog *self = logs().value(h);
        if (!self)
            return;
        self->log << what;
        if (self->hook)
            self->hook(what);
    }
    // Uppercase bytes separated by spaces: 0x01 0xAB gives "01 AB".
    static QString hex(const uint8_t *data, int32_t length)
    {
        return QByteArray(reinterpret_cast<const char *>(data), length).toHex(' ').toUpper();
    }
    // The next queued text is taken before the event is logged, so a hook reacting to this
    // QueryData can only refill the queue for the next one. With an empty queue or no attached log
    // the length handed back is 0.
    static void RTULINK_CALL queryData(RtuHandle h, char *buffer, uint16_t *length)
    {
        CallbackLog *self = logs().value(h);
        QByteArray text;
        if (self && !self->queue.isEmpty())
            text = self->queue.takeFirst();
        memcpy(buffer, text.constData(), size_t(text.size()));
        *length = uint16_t(text.size());
        note(h, QStringLiteral("QueryData"));
    }
    static void RTULINK_CALL sendData(RtuHandle h, const uint8_t *d, int32_t n)
    {
        note(h, "SendData " + hex(d, n));
    }
    static void RTULINK_CALL recvData(RtuHandle h, const uint8_t *d, int32_t n)
    {
        note(h, "RecvData " + hex(d, n));
    }
    static void RTULINK_CALL responseError(RtuHandle h)
    {
        note(h, QStringLiteral("ResponseError"));
    }
    static void RTULINK_CALL afterResponse(RtuHandle h)
    {
        note(h, QStringLiteral("AfterResponse"));
    }
    static void RTULINK_CALL queryFinish(RtuHandle h) { note(h, QStringLiteral("QueryFinish")); }
    // Slave numbers are cut to their low byte and printed in decimal, as in every recorder below;
    // addresses, starts and counts are cut to 16 bits.
    static void RTULINK_CALL exception(RtuHandle h, uint32_t slave, int32_t code)
    {
        note(h, QStringLiteral("Exception %1 %2").arg(slave & 0xFF).arg(code));
    }
    // Each bit value is printed as its byte in decimal, comma-separated: three coils read from
    // address 5 give "Bits 1 5 1,0,1".
    static void RTULINK_CALL bits(RtuHandle h, uint32_t slave, uint32_t start, const uint8_t *v,
                                  int32_t n)
    {
        QStringList values;
        for (int i = 0; i < n; ++i)
            values << QString::number(v[i]);
        note(h, QStringLiteral("Bits %1 %2 %3")
                    .arg(slave & 0xFF)
                    .arg(start & 0xFFFF)
                    .arg(values.join(',')));
    }
    static void RTULINK_CALL words(RtuHandle h, uint32_t slave, uint32_t start, const uint16_t *v,
                                   int32_t n)
    {
        QStringList values;
        for (int i = 0; i < n; ++i)
            values << QString::number(v[i]);
        note(h, QStringLiteral("Words %1 %2 %3")
                    .arg(slave & 0xFF)
                    .arg(start & 0xFFFF)
                    .arg(values.join(',')));
    }
    // The value is printed to 16 bits, so a coil written with FF00 shows as 65280.
    static void RTULINK_CALL single(RtuHandle h, uint32_t slave, uint32_t address, uint32_t value)
    {
        note(h, QStringLiteral("Single %1 %2 %3")
                    .arg(slave & 0xFF)
                    .arg(address & 0xFFFF)
                    .arg(value & 0xFFFF));
    }
    static void RTULINK_CALL multiple(RtuHandle h, uint32_t slave, uint32_t start, uint32_t count)
    {
        note(h, QStringLiteral("Multiple %1 %2 %3")
                    .arg(slave & 0xFF)
                    .arg(start & 0xFFFF)
                    .arg(count & 0xFFFF));
    }
};
