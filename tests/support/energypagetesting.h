// What the utilities' energy-page tests share: answers built from a block layout, the page's
// widgets by role, a page made ready for presetting, and the checks whose steps are the same
// for every utility's pages and dialogs.
#pragma once

#include "comm.h"
#include "energypage.h"
#include "energypresetdialog.h"
#include "modalhelper.h" // tests/orvex7100

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace energytesting {

using Words = QList<quint16>;

// A block answer with value k holding bits, every other value 0.
inline Words blockWords(const EnergyBlock &block, int k = -1, quint32 bits = 0)
{
    Words words(block.count, 0);
    if (k >= 0) {
        words[2 * k] = quint16(bits >> 16);
        words[2 * k + 1] = quint16(bits & 0xFFFF);
    }
    return words;
}

inline void feed(MeterPage &page, quint16 start, const Words &words)
{
    page.handleF03Response(start, words.constData(), quint16(words.size()));
}

inline QString labelText(const QWidget &page, const char *name)
{
    auto *label = page.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

inline QLineEdit *edit(const QWidget &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(name));
}

// The presetting button and the month combo box under whichever name the form gives them.
inline QPushButton *presetButton(const QWidget &page)
{
    for (const char *name : {"initEnergyButton", "iniEnergyButton", "initButton"}) {
        if (auto *button = page.findChild<QPushButton *>(QLatin1String(name)))
            return button;
    }
    return nullptr;
}

inline QComboBox *monthCombo(const QWidget &page)
{
    auto *box = page.findChild<QComboBox *>(QStringLiteral("timeComboBox"));
    return box ? box : page.findChild<QComboBox *>(QStringLiteral("selectTimeComboBox"));
}

inline const EnergyBlock &currentMonth(const EnergyPage &page)
{
    return page.table().energy.months[0];
}

// Connected; seal status, level and the current month read.
inline void makeReady(EnergyPage &page, quint16 seal = 0, quint16 level = 2)
{
    portConnected = true;
    page.sendInitialQuery();
    feed(page, 0x0107, {seal});
    feed(page, 0x0210, {level});
    feed(page, 0x0900, blockWords(currentMonth(page)));
}

inline void setAllEdits(const QWidget &dialog, const EnergyBlock &block, const QString &text)
{
    for (const EnergyValue &value : block.values)
        edit(dialog, value.edit)->setText(text);
}

// An answer of another start or count shows nothing; seal status or level with another count
// change nothing either.
inline void checkOtherAnswerIgnored(EnergyPage &page, quint16 start, int count)
{
    feed(page, start, Words(count, 0x0101));
    for (const EnergyValue &value : currentMonth(page).values)
        QCOMPARE(labelText(page, value.label), QString());
    makeReady(page);
    feed(page, 0x0107, {10, 10});
    feed(page, 0x0210, {9, 9});
    QVERIFY(presetButton(page)->isEnabled());
}

// Every edit 0 but one, OK, Yes: one write of the whole block follows what was queued before,
// with the value's bytes at its place and zeros elsewhere.
inline void checkSingleWrite(EnergyPresetDialog &dialog, const EnergyBlock &block,
                             const QString &editName, const QString &text, int value,
                             const QString &bytes, const QString &question)
{
    portConnected = true;
    setAllEdits(dialog, block, QStringLiteral("0"));
    edit(dialog, qPrintable(editName))->setText(text);
    oneShotQueries = {QStringLiteral("waiting")};
    BoxAnswers boxes;
    dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    QCOMPARE(boxes.titles, QStringList{"Confirm"});
    QCOMPARE(boxes.texts, QStringList{question});
    QCOMPARE(oneShotQueries.size(), 2);
    const QString query = oneShotQueries.at(1);
    const auto values = int(block.values.size());
    QCOMPARE(query.size(), 20 + 12 * values);
    QCOMPARE(query.left(20), QStringLiteral("01,10,09,00,00,%1,%2")
                                 .arg(2 * values, 2, 16, QLatin1Char('0'))
                                 .arg(4 * values, 2, 16, QLatin1Char('0'))
                                 .toUpper());
    for (int k = 0; k < values; ++k)
        QCOMPARE(query.mid(20 + 12 * k, 12), k == value ? bytes : QStringLiteral(",00,00,00,00"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

} // namespace energytesting
