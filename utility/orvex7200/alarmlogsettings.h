// The Orvex 7200 alarm-settings page: the alarm enable, the alarm output and twelve alarm
// channels (parameter, compare mode, threshold, delay), read once as one block of 53 words,
// written back as a whole after one question, kept in settings files of group "AlarmSettings".
#pragma once

#include "formbinding.h"
#include "meterpage.h"
#include "settingsfile.h"
#include "wordsasread.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class AlarmLogSettings;
}

class AlarmLogSettings : public MeterPage
{
    Q_OBJECT
public:
    static constexpr int channelCount = 12;
    static constexpr int blockWords = 53;

    explicit AlarmLogSettings(QWidget *parent = nullptr);
    ~AlarmLogSettings() override;

    void updateButtonState() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    // The block as the widgets give it, with the words read from the meter where the page
    // shows nothing; empty, and one line per field in *problems, when a field cannot be written.
    QList<quint16> formBlock(QStringList *problems) const;

    SettingsForm &settingsFile() { return *settings; }

private:
    struct Channel
    {
        QCheckBox *alarmEnable;
        QCheckBox *outputEnable;
        QComboBox *parameter;
        QComboBox *compare;
        QLineEdit *value;
        QLabel *unit;
        QLineEdit *delay;
    };

    void bindForm();
    void showParameterLists(int wiringMethod);
    void showBlock(const quint16 *words);
    void showUnit(const Channel &channel);
    void updateDevice();

    std::unique_ptr<Ui::AlarmLogSettings> ui;
    FormBinding form{this};
    QCheckBox *alarmEnable = nullptr;
    QComboBox *outputMode = nullptr;
    QLineEdit *pulseTime = nullptr;
    std::array<Channel, channelCount> channels{};
    std::unique_ptr<SettingsForm> settings;
    std::vector<QWidget *> wordWidgets; // every widget that shows a block word
    // The block last read on this connection; Update waits for it.
    WordsAsRead blockRead;
};
