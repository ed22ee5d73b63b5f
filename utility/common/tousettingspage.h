// The time-of-use settings page that the three utilities share: seasons, day schedules,
// holidays, weekend days, billing day and hour, the TOU switch and the tariff source. It reads
// the meter's TOU blocks into the utility's form, writes them back after a question and the
// seal rule, has the meter restore its defaults, reports the meter's TOU error flags and saves
// or loads the form as the settings group "TOUSettings".
//
// Each utility's page class (named TOUSettings) owns its own form, builds it on itself and
// then calls bindForm(); the widgets are found once by their object names. All texts are
// translated in the context "TOUSettings".
#pragma once

#include "formbinding.h"
#include "meterpage.h"
#include "sealstate.h"
#include "settingsfile.h"
#include "toublocks.h"
#include "wordsasread.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <memory>
#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TouSettingsPage : public MeterPage
{
    Q_OBJECT
public:
    ~TouSettingsPage() override;

    void updateButtonState() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    // The 175 keys of the group "TOUSettings" in the order they are written.
    static std::span<const SettingKey> settingKeys();
    static QString settingsGroup() { return QStringLiteral("TOUSettings"); }

    // The meter's TOU error flags (0x0400, 0x0401) as last read; they outlive the page, and
    // the deferred error box reads them when it opens.
    static std::array<quint16, 2> meterErrorFlags;

    const SettingsForm &settingsForm() const { return *settings; }
    SettingsForm &settingsForm() { return *settings; }
    const SealState &sealState() const { return seal; }

public slots:
    // Shows the meter's TOU error flags; run from a timer after the flags' answer.
    void errorMessageBox();
    // Count changes (spin boxes, or the parameter block): rows enabled, tables shown.
    void seasonCountChanged(int count);
    void scheduleCountChanged(int count);
    void segmentCountChanged(int count);
    void holidayCountChanged(int count);
    void updateDevice();
    void restoreDefaults();
    void saveSettings();
    void loadSettings();
    // Clicks on the tariff-source radio buttons.
    void fixedTariffClicked();
    void clockTariffClicked();

protected:
    TouSettingsPage(const SealRegisters &sealRegisters, QWidget *parent);

    // Called by the utility's page once its form is built on it: binds the widgets by name and
    // connects them.
    void bindForm();

private:
    struct Widgets;

    bool writesAllowed() const;
    // Connected, and both seal registers read on this connection.
    bool restoreAllowed() const;
    // That, and every block Update writes read on this connection.
    bool updateAllowed() const;
    bool refusedUnderSeal() const;
    // The parameter block as Update writes it: each word as read while its widgets show what
    // they showed after the block answer.
    QList<quint16> parameterWords() const;
    // The seven writes' data, or an empty list after telling the user what is wrong.
    QList<QList<quint16>> blockWords() const;

    void decodeParameters(const quint16 *words);
    void decodeRows(const QList<QLineEdit *> &edits, TouBlocks::RowKind kind, const quint16 *words);
    void syncFixedTariffBox();

    SealState seal;
    // The parameter block as last read on this connection.
    WordsAsRead parametersRead;
    // The row blocks (seasons, schedules, holidays) as last read on this connection, by start
    // register: rows beyond the counts go back as the meter holds them.
    QHash<quint16, QList<quint16>> rowsRead;
    std::unique_ptr<Widgets> ui;
    std::unique_ptr<SettingsForm> settings;
};
