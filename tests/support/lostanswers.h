// Loses the simulated meter's answers to chosen queries: the library's QueryData callback is
// wrapped, and when it hands out one of the chosen texts (each once) the simulator is told to
// leave its next answer out (fault noanswer 1) before the query is written. Header only: the
// utilities' tests link the shell core.
#pragma once

#include "comm.h"
#include "metersimprocess.h"
#include "rtulinkbinding.h"

#include <QStringList>

class LostAnswers
{
public:
    LostAnswers(MeterSimProcess &meter, const QStringList &texts) : meter(meter), pending(texts)
    {
        active() = this;
        if (const RtulinkApi *api = rtulinkApi())
            api->SetOnQueryData(rtulinkHandle, &queryData);
    }
    ~LostAnswers()
    {
        if (const RtulinkApi *api = rtulinkApi(); api && rtulinkHandle)
            api->SetOnQueryData(rtulinkHandle, &onQueryData);
        active() = nullptr;
    }
    LostAnswers(const LostAnswers &) = delete;
    LostAnswers &operator=(const LostAnswers &) = delete;

    QStringList lost;      // the texts whose answer was left out, in order
    QStringList handedOut; // every text handed out meanwhile
    bool commandFailed = false;

private:
    static LostAnswers *&active()
    {
        static LostAnswers *current = nullptr;
        return current;
    }
    static void RTULINK_CALL queryData(RtuHandle handle, char *buffer, uint16_t *length)
    {
        onQueryData(handle, buffer, length);
        LostAnswers *self = active();
        if (!self || !buffer || !length)
            return;
        const QString text = QString::fromLatin1(buffer, *length);
        self->handedOut << text;
        if (!self->pending.removeOne(text))
            return;
        if (self->meter.command(QStringLiteral("fault noanswer 1")) != QLatin1String("OK"))
            self->commandFailed = true;
        self->lost << text;
    }

    MeterSimProcess &meter;
    QStringList pending;
};
