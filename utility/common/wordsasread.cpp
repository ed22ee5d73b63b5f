/*
 * Keeps each block answer's words and what every bound widget showed right after taking them, so
 * word() returns a read word untouched until one of its widgets changes.
 */
#include "wordsasread.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// What a widget shows.
QVariant shownState(const QWidget *widget)
{
    if (const auto *spin = qobject_cast<const QSpinBox *>(widget))
        return spin->value();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentIndex();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->isChecked();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return {};
}

} // namespace

void WordsAsRead::note(std::span<const quint16> words, std::span<QWidget *const> widgets)
{
    read = QList<quint16>(words.begin(), words.end());
    // Cleared first, so a widget left out of this read has no entry and unchanged() treats it as
    // changed.
    shown.clear();
    for (const QWidget *widget : widgets)
        shown.insert(widget, shownState(widget));
}

void WordsAsRead::forget()
{
    read.clear();
    shown.clear();
}

bool WordsAsRead::unchanged(const QList<const QWidget *> &widgets) const
{
    for (const QWidget *widget : widgets) {
        const auto it = shown.constFind(widget);
        if (it == shown.constEnd() || *it != shownState(widget))
            return false;
    }
    return true;
}

quint16 WordsAsRead::word(int i, const QList<const QWidget *> &widgets,
                          std::optional<quint16> encoded) const
{
    const bool wasRead = i >= 0 && i < read.size();
    // With nothing encoded, the read word goes back even after its widgets changed; an index
    // beyond the read words gives 0.
    if (encoded && !(wasRead && unchanged(widgets)))
        return *encoded;
    return wasRead ? read[i] : 0;
}
