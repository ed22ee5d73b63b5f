// Register words shown in check boxes, combo boxes, spin boxes and line edits and written back
// from them. Such a widget shows a word only as far as it can: a spin box holds a word beyond
// its range at its bound, a combo box shows no item for a code it does not list, a check box
// shows any word but 0 as ticked, a line edit shows it as text in a scale that another widget
// may set. The meter judges its own ranges, so none of that may change what it holds: a word
// goes back as it was read while its widgets show what they showed after the read, and is made
// from them once one of them shows something else.
#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>
#include <span>

class QWidget;

class WordsAsRead
{
public:
    // After the widgets have taken the words: keeps the words and what each widget shows.
    void note(std::span<const quint16> words, std::span<QWidget *const> widgets);
    // A new connection may reach another meter.
    void forget();
    bool isRead() const { return !read.isEmpty(); }

    // Word i as it goes back: as read while all of widgets (those that show it) show what they
    // showed after the read, else encoded. Nothing encoded (a combo box without an item) also
    // gives the word as read; 0 before any read.
    quint16 word(int i, const QList<const QWidget *> &widgets,
                 std::optional<quint16> encoded) const;
    // Word i as read; 0 before any read.
    quint16 readWord(int i) const { return read.value(i, 0); }

private:
    bool unchanged(const QList<const QWidget *> &widgets) const;

    QList<quint16> read;
    QHash<const QWidget *, QVariant> shown;
};
