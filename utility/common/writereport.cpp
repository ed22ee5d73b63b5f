#include "writereport.h"

#include "comm.h"
#include "shellwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int messageDelayMs = 10; // a box opens from the event loop, never inside a callback
// Later than the boxes a page opens from the same answer.
constexpr int reportDelayMs = 2 * messageDelayMs;

QString text(const char *source)
{
    return QCoreApplication::translate("WriteReport", source);
}

QString hex4(uint value)
{
    return QStringLiteral("0x") +
           QString::number(value, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

// Holds the report for one write and settles its entry.
struct Tracker
{
    std::shared_ptr<WriteReport> report;
    std::function<void(WriteReport::Outcome)> settle;
};

// The report is read after any box already open (the meter's own message, "over limit"): it
// opens only once none is, so it never stands on top of one.
void showWhenNoBoxIsOpen(const QString &title, const QString &body)
{
    if (!mainWindow)
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(messageDelayMs, mainWindow,
                           [title, body] { showWhenNoBoxIsOpen(title, body); });
        return;
    }
    // Opened without a loop of its own: the report may end inside a callback of the library.
    auto *box = new QMessageBox(QMessageBox::Warning, title, body, QMessageBox::Ok, mainWindow);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

QString WriteReport::registersOf(const QString &queryText)
{
    const QStringList fields = queryText.split(QLatin1Char(','));
    if (fields.size() < 6)
        return queryText;
    const auto byte = [&fields](int i) { return fields.at(i).toUInt(nullptr, 16); };
    const uint start = byte(2) << 8 | byte(3);
    const uint count = byte(4) << 8 | byte(5);
    if (count <= 1)
        return text(QT_TRANSLATE_NOOP("WriteReport", "register %1")).arg(hex4(start));
    return text(QT_TRANSLATE_NOOP("WriteReport", "registers %1-%2"))
        .arg(hex4(start), hex4(start + count - 1));
}

QString WriteReport::describe(const QString &name, const QString &queryText)
{
    if (name.isEmpty())
        return registersOf(queryText);
    return text(QT_TRANSLATE_NOOP("WriteReport", "%1 (%2)")).arg(name, registersOf(queryText));
}

std::shared_ptr<const QueryFollowUp> WriteReport::track(const std::shared_ptr<WriteReport> &report,
                                                        const QString &name,
                                                        const QString &queryText, QueryFollowUp own)
{
    const std::size_t index = report->entries.size();
    report->entries.push_back({describe(name, queryText)});
    auto tracker = std::make_shared<Tracker>();
    tracker->report = report;
    // The tracker keeps the report alive for as long as it can be settled.
    tracker->settle = [index, held = report.get()](Outcome outcome) {
        held->entries[index].outcome = outcome;
    };
    return std::make_shared<const QueryFollowUp>(
        QueryFollowUp{[tracker, acknowledged = std::move(own.acknowledged)] {
                          tracker->settle(Outcome::Written);
                          if (acknowledged)
                              acknowledged();
                      },
                      [tracker, failed = std::move(own.failed)](bool refused) {
                          tracker->settle(refused ? Outcome::Refused : Outcome::Unanswered);
                          if (failed)
                              failed(refused);
                      }});
}

QString WriteReport::message() const
{
    QStringList lines;
    for (const Entry &entry : entries) {
        switch (entry.outcome) {
        case Outcome::Written:
            break;
        case Outcome::Refused:
            lines << text(QT_TRANSLATE_NOOP("WriteReport", "%1: refused by the meter"))
                         .arg(entry.what);
            break;
        case Outcome::Unanswered:
            lines << text(QT_TRANSLATE_NOOP("WriteReport",
                                            "%1: no answer, the meter may have taken it"))
                         .arg(entry.what);
            break;
        case Outcome::NotSent:
            lines << text(QT_TRANSLATE_NOOP("WriteReport", "%1: not sent")).arg(entry.what);
            break;
        }
    }
    if (lines.isEmpty())
        return notice;
    // Refused, unanswered or never sent: none of them was acknowledged.
    QString body =
        text(QT_TRANSLATE_NOOP("WriteReport", "The meter did not acknowledge these writes:")) +
        QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    if (!notice.isEmpty())
        body = notice + QStringLiteral("\n\n") + body;
    return body;
}

WriteReport::~WriteReport()
{
    const QString body = message();
    // Without a window there is no one to tell.
    if (body.isEmpty() || !mainWindow)
        return;
    QTimer::singleShot(reportDelayMs, mainWindow,
                       [title = title, body] { showWhenNoBoxIsOpen(title, body); });
}

void queueTrackedWrite(const std::shared_ptr<WriteReport> &report, const QString &name,
                       const QString &queryText)
{
    oneShotQueries.append(queryText, WriteReport::track(report, name, queryText));
}

std::shared_ptr<WriteReport> newWriteReport()
{
    return std::make_shared<WriteReport>(text(QT_TRANSLATE_NOOP("WriteReport", "Error")));
}
