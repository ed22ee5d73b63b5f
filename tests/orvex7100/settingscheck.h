// Settings-file tests of the settings pages: whether two pages' widgets hold the same state
// for every key of a key table.
#pragma once

#include "settingsfile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <span>

// The keys whose widget differs between the two pages (or that one of them lacks).
inline QStringList differingKeys(const QWidget &a, const QWidget &b,
                                 std::span<const SettingKey> keys)
{
    QStringList differ;
    for (const SettingKey &key : keys) {
        const QString name = QString::fromLatin1(key.widget);
        const QWidget *x = a.findChild<QWidget *>(name);
        const QWidget *y = b.findChild<QWidget *>(name);
        if (!x || !y) {
            differ << QString::fromLatin1(key.key);
            continue;
        }
        bool same = true;
        if (auto *spin = qobject_cast<const QSpinBox *>(x)) {
            same = qobject_cast<const QSpinBox *>(y)->value() == spin->value();
        } else if (auto *combo = qobject_cast<const QComboBox *>(x)) {
            const auto *other = qobject_cast<const QComboBox *>(y);
            same = other->currentIndex() == combo->currentIndex() &&
                   other->currentText() == combo->currentText();
        } else if (auto *button = qobject_cast<const QAbstractButton *>(x)) {
            same = qobject_cast<const QAbstractButton *>(y)->isChecked() == button->isChecked();
        } else if (auto *edit = qobject_cast<const QLineEdit *>(x)) {
            same = qobject_cast<const QLineEdit *>(y)->text() == edit->text();
        }
        if (!same)
            differ << QString::fromLatin1(key.key);
    }
    return differ;
}
