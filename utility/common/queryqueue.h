// The one-shot query list: query texts sent once, first in first out. A query whose bytes must
// not show on the TXD line (a meter password) carries the positions of its secret fields with
// it, so whatever empties the list takes the masks along. A write whose answer the connection
// itself acts on carries that follow-up the same way (comm.h says when it runs), and a page's
// one-time read the page session it is asked again in (comm.h).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the connection does with the answer to one query, whichever page is shown by then.
struct QueryFollowUp
{
    std::function<void()> acknowledged; // a function-10 acknowledgement
    std::function<void(bool refused)>
        failed; // an exception answer (refused), a damaged one or none
};

// A read (function 01, 02, 03 or 04): its second field, after the address.
inline bool isReadQuery(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0 || text.size() < comma + 4 || text.at(comma + 3) != QLatin1Char(','))
        return false;
    const QStringView function = QStringView(text).mid(comma + 1, 2);
    return function == QLatin1String("01") || function == QLatin1String("02") ||
           function == QLatin1String("03") || function == QLatin1String("04");
}

struct QueuedQuery
{
    QString text;
    QList<int> secretFields; // byte fields shown as "**" (0 = address, 1 = function, ...)
    std::shared_ptr<const QueryFollowUp> followUp = {}; // none for most queries
    // A page's one-time read: asked again when it gets no answer while this page session
    // (comm.cpp) lasts; 0 for every other query.
    quint64 pageSession = 0;
    bool askedAgain = false; // put back after it got no answer
};

class QueryQueue
{
public:
    void append(const QString &text, const QList<int> &secretFields = {})
    {
        entries.append({text, secretFields});
    }
    void append(const QString &text, std::shared_ptr<const QueryFollowUp> followUp)
    {
        entries.append({text, {}, std::move(followUp)});
    }
    // Replaces the whole list with these texts (no secret fields).
    QueryQueue &operator=(const QStringList &texts)
    {
        entries.clear();
        for (const QString &text : texts)
            append(text);
        return *this;
    }
    void prepend(const QString &text) { entries.prepend({text, {}}); }
    void prepend(QueuedQuery entry) { entries.prepend(std::move(entry)); }
    // Tags the reads from position `from` on as one-time reads of a page session.
    void markPageReads(qsizetype from, quint64 session)
    {
        for (qsizetype i = qMax<qsizetype>(from, 0); i < entries.size(); ++i) {
            if (isReadQuery(entries.at(i).text))
                entries[i].pageSession = session;
        }
    }
    // Takes out the reads put back for being asked again.
    void removeAskedAgain()
    {
        entries.removeIf([](const QueuedQuery &entry) { return entry.askedAgain; });
    }
    QueryQueue &operator<<(const QString &text)
    {
        append(text);
        return *this;
    }
    QueuedQuery takeFirst() { return entries.takeFirst(); }
    // Takes out the first entry with this text; false when there is none.
    bool removeOne(const QString &text)
    {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).text == text) {
                entries.removeAt(i);
                return true;
            }
        }
        return false;
    }
    bool contains(const QString &text) const
    {
        for (const QueuedQuery &entry : entries) {
            if (entry.text == text)
                return true;
        }
        return false;
    }
    // Takes out every entry the predicate picks; their follow-ups are dropped unrun.
    template <class Predicate> void removeIf(Predicate picks) { entries.removeIf(picks); }
    void clear() { entries.clear(); }

    bool isEmpty() const { return entries.isEmpty(); }
    qsizetype size() const { return entries.size(); }
    const QString &first() const { return entries.first().text; }
    const QString &at(qsizetype i) const { return entries.at(i).text; }
    QStringList texts() const
    {
        QStringList list;
        list.reserve(entries.size());
        for (const QueuedQuery &entry : entries)
            list.append(entry.text);
        return list;
    }
    bool operator==(const QStringList &other) const { return texts() == other; }

private:
    QList<QueuedQuery> entries;
};
