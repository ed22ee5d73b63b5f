// Loses the simulated meter's answers to chosen queries: when the communication layer hands out
// one of the chosen texts (each once), the simulator is told to leave its next answer out
// (fault noanswer 1) before the query is written. Header only: the utilities' tests link the
// shell core.
#pragma once

#include "metersimprocess.h"
#include "querywatch.h"

#include <QStringList>

class LostAnswers
{
public:
    LostAnswers(MeterSimProcess &meter, const QStringList &texts)
        : meter(meter), pending(texts), watch([this](const QString &text) { handOut(text); })
    {
    }

    QStringList lost;      // the texts whose answer was left out, in order
    QStringList handedOut; // every text handed out meanwhile
    bool commandFailed = false;

private:
    void handOut(const QString &text)
    {
        handedOut << text;
        if (!pending.removeOne(text))
            return;
        if (meter.command(QStringLiteral("fault noanswer 1")) != QLatin1String("OK"))
            commandFailed = true;
        lost << text;
    }

    MeterSimProcess &meter;
    QStringList pending;
    QueryWatch watch; // last: it may call handOut as soon as it is made
};
