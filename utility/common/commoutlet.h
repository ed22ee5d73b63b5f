// What the communication layer needs of the window, so that it never includes the window: the
// status lines it writes, the shown page whose hooks the exchanges serve, identification and
// the end of an exchange or of the connection. ShellWindow implements it.
#pragma once

#include <QString>

class MeterPage;

class CommOutlet
{
public:
    virtual ~CommOutlet() = default;

    // The page whose hooks the exchanges serve; null when none is shown.
    virtual MeterPage *shownPage() const = 0;

    // The status-bar lines: the frame sent, the frame received, the error statistics.
    virtual void showTxdLine(const QString &text) = 0;
    virtual void showRxdLine(const QString &text) = 0;
    virtual void showStatisticsLine(const QString &text) = 0;

    // Appends the identification reads to oneShotQueries (at connect and page change).
    virtual void queueIdentificationQueries() = 0;
    // Every function-03 answer, before the shown page sees it.
    virtual void decodeIdentification(quint16 start, const quint16 *words, quint16 count) = 0;

    // An exchange has ended: a page change that waited for it can be made now.
    virtual void exchangeEnded() = 0;
    // The port is closed and the query lists are empty.
    virtual void connectionClosed() = 0;
    // The port went away while connected (after connectionClosed): say so.
    virtual void portWentAway() {}
};

// The outlet the library callbacks report to; null when no window is up.
extern CommOutlet *commOutlet;
