// The writes of one Update or preset, told to the user once: when the last of them has been
// acknowledged, refused, left unanswered or dropped unsent, one box lists those the meter did
// not acknowledge, once no other box is open (the meter's own message is read first). Each line
// names the write by what it carries, as the form calls it, with its registers, and says what is
// known: refused, unanswered (the meter may still have taken it) or not sent. Only the follow-ups
// hold the report, so it ends with the last of them; a write whose follow-up was dropped before it
// settled (the connection ended, an earlier write stopped the update) counts as not sent.
#pragma once

#include "queryqueue.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class WriteReport
{
public:
    enum class Outcome { NotSent, Written, Refused, Unanswered };

    explicit WriteReport(QString title) : title(std::move(title)) {}
    ~WriteReport();
    WriteReport(const WriteReport &) = delete;
    WriteReport &operator=(const WriteReport &) = delete;

    // The follow-up of one write (a function-10 query text; name: what it carries, translated);
    // the caller's own follow-up runs after the report has taken the outcome.
    static std::shared_ptr<const QueryFollowUp> track(const std::shared_ptr<WriteReport> &report,
                                                      const QString &name, const QString &queryText,
                                                      QueryFollowUp own = {});
    // A text that stands first in the box (what the failure means for the connection).
    void setNotice(const QString &text) { notice = text; }

    // The box's text; empty when every write was acknowledged and there is no notice.
    QString message() const;
    const QString &boxTitle() const { return title; }

    // "registers 0x0201-0x0209" of a function-10 query text ("register 0x1044" for one).
    static QString registersOf(const QString &queryText);
    // "Demand (registers 0x020A-0x020C)"; the registers alone for a write without a name.
    static QString describe(const QString &name, const QString &queryText);

private:
    struct Entry
    {
        QString what;
        Outcome outcome = Outcome::NotSent;
    };
    QString title;
    QString notice;
    std::vector<Entry> entries;
};

// Queues a write (to the one-shot list) that the report tracks under the name.
void queueTrackedWrite(const std::shared_ptr<WriteReport> &report, const QString &name,
                       const QString &queryText);
// A report for the writes of one update or preset, titled as the failures of the utilities are.
std::shared_ptr<WriteReport> newWriteReport();
