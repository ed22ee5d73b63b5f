// The daylight-saving settings page that the three utilities share: the DST switch, the rule
// format and a start and an end rule in each of two formats (a fixed date, or a weekday in a
// week of a month), all in the meter's DST block of 24 registers from 0x0350. It reads the
// block with the seal registers, writes it back after a question and the seal rule and saves
// or loads the form as the settings group "DaylightSTsettings".
//
// Each utility's page class (named DaylightSavingTimeSettings) owns its own form, builds it on
// itself and then calls bindForm(). All texts are translated in the context
// "DaylightSavingTimeSettings".
#pragma once

#include "formbinding.h"
#include "meterpage.h"
#include "sealstate.h"
#include "settingsfile.h"
#include "wordsasread.h"

#include <QList>

#include <memory>
#include <span>

class QGroupBox;
class QPushButton;

class DstSettingsPage : public MeterPage
{
    Q_OBJECT
public:
    ~DstSettingsPage() override;

    void updateButtonState() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    static constexpr quint16 blockStart = 0x0350;
    static constexpr quint16 blockWords = 24;

    // How a widget holds its word of the block.
    enum class Encoding {
        Checked,      // check box: 1 when ticked
        Index,        // combo box: the index (format, weekday)
        IndexPlusOne, // combo box: index + 1 (month 1 to 12, week 1 to 5)
        Value         // spin box value
    };
    struct WordRow
    {
        const char *widget;
        Encoding encoding;
    };
    // The 24 words in register order.
    static std::span<const WordRow> wordRows();

    // The 24 keys of the group "DaylightSTsettings" in the order they are written.
    static std::span<const SettingKey> settingKeys();
    static QString settingsGroup() { return QStringLiteral("DaylightSTsettings"); }

    // The block as Update writes it: from the widgets, each word as read while its widget shows
    // what it showed after the block answer (also a combo box without an item, a spin box
    // holding a word beyond its range at its bound, a box ticked for a word other than 1).
    QList<quint16> formWords() const;

    SettingsForm &settingsForm() { return *settings; }
    const SealState &sealState() const { return seal; }

public slots:
    void saveSettings();
    void loadSettings();
    void updateDevice();
    // Format 1 (index 0) or 2 (index 1) enables its group and disables the other; any other
    // index changes nothing.
    void formatChanged(int index);

protected:
    DstSettingsPage(const SealRegisters &sealRegisters, QWidget *parent);

    // Called by the utility's page once its form is built on it: binds the widgets by name,
    // connects them and enables the group of the first format.
    void bindForm();

private:
    bool writesAllowed() const;
    // Connected, and the block and both seal registers read on this connection.
    bool updateAllowed() const;
    QString readQuery() const;

    SealState seal;
    QList<QWidget *> wordWidgets; // in register order
    // The block as last read on this connection; Update waits for it.
    WordsAsRead blockRead;
    QGroupBox *format1Group = nullptr;
    QGroupBox *format2Group = nullptr;
    QPushButton *updateButton = nullptr;
    std::unique_ptr<SettingsForm> settings;
};
