// The one-shot query list: query texts sent once, first in first out. A query whose bytes must
// not show on the TXD line (a meter password) carries the positions of its secret fields with
// it, so whatever empties the list takes the masks along.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct QueuedQuery
{
    QString text;
    QList<int> secretFields; // byte fields shown as "**" (0 = address, 1 = function, ...)
};

class QueryQueue
{
public:
    void append(const QString &text, const QList<int> &secretFields = {})
    {
        entries.append({text, secretFields});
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
