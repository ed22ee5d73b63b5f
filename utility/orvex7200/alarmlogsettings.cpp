/*
 * Alarm-settings page that reads the wiring method and the alarm block, shows the block in global
 * and per-channel widgets, and writes an edited block back. The wiring answer refills the
 * parameter lists. The block answer fills the widgets and is recorded in blockRead together with
 * the state of wordWidgets. formBlock encodes the widgets into words and asks blockRead for each
 * word, so unchanged widgets return the word as it was read. updateDevice checks the input, asks
 * for confirmation, queues the write and reads the block back. Save and Load go through
 * SettingsForm.
 */
#include "alarmlogsettings.h"

#include "alarmcatalogue.h"
#include "comm.h"
#include "shellwindow.h"
#include "ui_alarmlogsettings.h"
#include "wholenumber.h"
#include "writereport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <deque>
#include <vector>

using namespace AlarmCatalogue;

namespace {

constexpr quint16 wiringRegister = 0x0211;
constexpr quint16 blockStart = 0x0700;
constexpr int firstChannelWord = 5;
constexpr int channelWords = 4;
// For example, a read word of 0xF005 keeps 0xF000, and only the low twelve bits follow the check
// boxes.
constexpr quint16 channelBits = 0x0FFF; // bits 12 to 15 belong to no channel
constexpr int delayUnitMs = 10;

// What the words hold: the pulse time in whole milliseconds, the delay in units of 10 ms (a
// typed delay is cut to them). The tool tips' ranges are hints; the meter judges them.
struct Range
{
    int low;
    int high;
};
constexpr Range pulseRange{0, 0xFFFF};
// 0xFFFF units of 10 ms, plus the 9 ms that the cut drops: 655359 ms is written as 65535.
constexpr Range delayRange{0, 0xFFFF * delayUnitMs + delayUnitMs - 1};

// The channel's widgets and settings keys; %1 is the channel number.
struct ChannelName
{
    const char *widget;
    const char *key;
    SettingKind kind;
    const char *defaultValue;
};
constexpr ChannelName alarmEnableName{"alarm%1AlarmEnableCheckBox", "Alarm%1AlarmEnable",
                                      SettingKind::Flag, "false"};
constexpr ChannelName outputEnableName{"alarm%1OutputEnableCheckBox", "Alarm%1OutputEnable",
                                       SettingKind::Flag, "false"};
constexpr ChannelName parameterComboName{"alarm%1NumParaComboBox", "Alarm%1NumofPara",
                                         SettingKind::ItemText, ""};
constexpr ChannelName compareName{"alarm%1ModeCompareComboBox", "Alarm%1ModeofCompare",
                                  SettingKind::Index, "0"};
constexpr ChannelName valueName{"alarm%1ValueLineEdit", "Alarm%1Value", SettingKind::Text, ""};
constexpr ChannelName delayName{"alarm%1DelayTimeLineEdit", "Alarm%1DelayTime", SettingKind::Text,
                                ""};

constexpr SettingKey globalKeys[] = {
    {"AlarmEnable", SettingKind::Flag, "alarmEnableCheckBox", "false"},
    {"OutputMode", SettingKind::Index, "outputModeComboBox", "0"},
    {"OutputTimeofPulse", SettingKind::Text, "outputTimePulseLineEdit", ""},
};

// For example, "alarm%1ValueLineEdit" with channel 3 gives "alarm3ValueLineEdit".
QByteArray numbered(const char *pattern, int channel)
{
    return QString::fromLatin1(pattern).arg(channel).toLatin1();
}

// The settings file's 75 keys: the global ones, then six per channel.
class AlarmKeys
{
public:
    AlarmKeys()
    {
        // The global keys come first, then each channel's six in the order below, numbered from 1.
        keys.assign(std::begin(globalKeys), std::end(globalKeys));
        const ChannelName *order[] = {&alarmEnableName, &outputEnableName, &parameterComboName,
                                      &compareName,     &valueName,        &delayName};
        for (int n = 1; n <= AlarmLogSettings::channelCount; ++n) {
            for (const ChannelName *name : order)
                keys.push_back({keep(numbered(name->key, n)), name->kind,
                                keep(numbered(name->widget, n)), name->defaultValue});
        }
    }
    std::vector<SettingKey> keys;

private:
    // A deque keeps existing elements in place as more are added, so the pointers handed out stay
    // valid while the table lives.
    const char *keep(const QByteArray &text) { return texts.emplace_back(text).constData(); }
    std::deque<QByteArray> texts; // the keys point into these
};

const std::vector<SettingKey> &alarmKeys()
{
    // Built on first use and kept for the rest of the program.
    static const AlarmKeys table;
    return table.keys;
}

bool askYes(const QString &title, const QString &text)
{
    // No is the default button, so Enter declines.
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// A whole number of milliseconds that the word can hold, else nothing.
std::optional<int> millisecondsIn(const QString &text, Range range)
{
    const std::optional<quint32> value = parseWholeNumber(text.trimmed(), quint32(range.high));
    // parseWholeNumber is given range.high as its limit, and the low end is checked here.
    if (!value || int(*value) < range.low)
        return std::nullopt;
    return int(*value);
}

// A combo box without an item gives nothing: its word goes back as read.
std::optional<quint16> indexWord(const QComboBox *combo)
{
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return quint16(combo->currentIndex());
}

} // namespace

AlarmLogSettings::AlarmLogSettings(QWidget *parent)
    : MeterPage(parent), ui(std::make_unique<Ui::AlarmLogSettings>())
{
    ui->setupUi(this);
    bindForm();
    if (mainWindow)
        mainWindow->updatePageLabel();
    updateButtonState();
    // Until the wiring method is read, every channel offers the full list for method 0. Filling an
    // empty combo selects its first item, which runs showUnit through the connection made in
    // bindForm.
    const QStringList names = parameterList(0);
    for (const Channel &channel : channels)
        channel.parameter->addItems(names);
}

AlarmLogSettings::~AlarmLogSettings() = default;

void AlarmLogSettings::bindForm()
{
    alarmEnable = form.get<QCheckBox>("alarmEnableCheckBox");
    outputMode = form.get<QComboBox>("outputModeComboBox");
    pulseTime = form.get<QLineEdit>("outputTimePulseLineEdit");
    for (int n = 1; n <= channelCount; ++n) {
        Channel &channel = channels[size_t(n - 1)];
        channel.alarmEnable = form.get<QCheckBox>(numbered(alarmEnableName.widget, n));
        channel.outputEnable = form.get<QCheckBox>(numbered(outputEnableName.widget, n));
        channel.parameter = form.get<QComboBox>(numbered(parameterComboName.widget, n));
        channel.compare = form.get<QComboBox>(numbered(compareName.widget, n));
        channel.value = form.get<QLineEdit>(numbered(valueName.widget, n));
        channel.unit = form.get<QLabel>(numbered("value%1", n));
        channel.delay = form.get<QLineEdit>(numbered(delayName.widget, n));
        // The lambda keeps a reference into the member channels array, which stays in place for
        // the life of the page.
        connect(channel.parameter, &QComboBox::currentIndexChanged, this,
                [this, &channel] { showUnit(channel); });
    }
    // The global widgets come first, then each channel's six. blockRead.note pairs this list with
    // the words read.
    wordWidgets = {alarmEnable, outputMode, pulseTime};
    for (const Channel &channel : channels) {
        wordWidgets.insert(wordWidgets.end(),
                           {channel.alarmEnable, channel.outputEnable, channel.parameter,
                            channel.compare, channel.value, channel.delay});
    }
    settings = std::make_unique<SettingsForm>(QStringLiteral("AlarmSettings"), alarmKeys(), form);
    connect(form.get<QPushButton>("updateDeviceButton"), &QPushButton::clicked, this,
            &AlarmLogSettings::updateDevice);
    connect(form.get<QPushButton>("saveButton"), &QPushButton::clicked, this,
            [this] { settings->runSave(this); });
    connect(form.get<QPushButton>("loadButton"), &QPushButton::clicked, this,
            [this] { settings->runLoad(this); });
    recordBinding(form);
}

void AlarmLogSettings::updateButtonState()
{
    // Nothing is written before the meter's block is known: the page's start state would
    // overwrite every channel.
    ui->updateDeviceButton->setEnabled(portConnected && !disconnectPending && blockRead.isRead());
}

void AlarmLogSettings::sendInitialQuery()
{
    // A new connection may reach another meter.
    blockRead.forget();
    // The button stays disabled until the block answer arrives again.
    updateButtonState();
    // The wiring method is queued before the block, so the lists are refilled before the block
    // selects the stored parameters.
    oneShotQueries.append(addressField() + QStringLiteral(",03") +
                          wordToQueryBytes(wiringRegister) + QStringLiteral(",00,01"));
    oneShotQueries.append(addressField() + QStringLiteral(",03") + wordToQueryBytes(blockStart) +
                          wordToQueryBytes(blockWords));
}

void AlarmLogSettings::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    if (start == wiringRegister && count == 1) {
        showParameterLists(words[0]);
    } else if (start == blockStart && count == blockWords) {
        // showBlock runs before note, so the recorded widget state is the one that shows the
        // meter's words.
        showBlock(words);
        blockRead.note(std::span<const quint16>(words, blockWords), wordWidgets);
        updateButtonState();
    }
}

void AlarmLogSettings::showParameterLists(int wiringMethod)
{
    // The block answer that follows selects the stored parameters again.
    const QStringList names = parameterList(wiringMethod);
    for (const Channel &channel : channels) {
        // Clearing drops the selection. The refilled list starts on its first name until the block
        // answer selects the stored one.
        channel.parameter->clear();
        channel.parameter->addItems(names);
    }
}

void AlarmLogSettings::showBlock(const quint16 *w)
{
    auto select = [](QComboBox *combo, int index) {
        // An index past the items selects nothing rather than a wrong entry.
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    };
    alarmEnable->setChecked(w[0] != 0);
    select(outputMode, w[3]);
    pulseTime->setText(QString::number(w[4]));
    for (int i = 0; i < channelCount; ++i) {
        const Channel &channel = channels[size_t(i)];
        const quint16 *c = w + firstChannelWord + channelWords * i;
        // Bit i of words 1 and 2 belongs to channel i + 1.
        channel.alarmEnable->setChecked(w[1] & (1u << i));
        channel.outputEnable->setChecked(w[2] & (1u << i));
        // A name missing from the current list gives index -1, and the combo shows no selection.
        channel.parameter->setCurrentIndex(channel.parameter->findText(parameterName(c[0])));
        select(channel.compare, c[1]);
        // The parameter is selected first, because the threshold is scaled by the name it now
        // shows.
        channel.value->setText(thresholdText(c[2], channel.parameter->currentText()));
        // The word counts units of 10 ms, so 25 shows as "250".
        channel.delay->setText(QString::number(c[3] * delayUnitMs));
    }
}

void AlarmLogSettings::showUnit(const Channel &channel)
{
    // An empty or unknown name maps to noParameter, which no range covers, so the unit label
    // clears.
    channel.unit->setText(parameterUnit(parameterNumber(channel.parameter->currentText())));
}

QList<quint16> AlarmLogSettings::formBlock(QStringList *problems) const
{
    QList<quint16> w(blockWords, 0);
    // Each word goes back as read while its widgets show what they showed after the read.
    auto put = [this, &w](int i, const QList<const QWidget *> &widgets,
                          std::optional<quint16> encoded) {
        // blockRead chooses between the read word and the encoded one, based on whether the
        // widgets still show their post-read state.
        w[i] = blockRead.word(i, widgets, encoded);
    };
    QStringList found;
    put(0, {alarmEnable}, quint16(alarmEnable->isChecked() ? 1 : 0));
    QList<const QWidget *> alarmBoxes, outputBoxes;
    // For example, with only channels 1 and 3 checked, alarmBits is 0x0005.
    quint16 alarmBits = 0, outputBits = 0;
    for (int i = 0; i < channelCount; ++i) {
        const Channel &channel = channels[size_t(i)];
        alarmBoxes << channel.alarmEnable;
        outputBoxes << channel.outputEnable;
        if (channel.alarmEnable->isChecked())
            alarmBits |= quint16(1u << i);
        if (channel.outputEnable->isChecked())
            outputBits |= quint16(1u << i);
    }
    // Bits 12 to 15 belong to no channel: they stay as the meter holds them.
    put(1, alarmBoxes, quint16((blockRead.readWord(1) & ~channelBits) | alarmBits));
    put(2, outputBoxes, quint16((blockRead.readWord(2) & ~channelBits) | outputBits));
    put(3, {outputMode}, indexWord(outputMode));
    const auto pulse = millisecondsIn(pulseTime->text(), pulseRange);
    if (!pulse)
        found << tr("Output Time of Pulse: enter whole milliseconds from %1 to %2.")
                     .arg(pulseRange.low)
                     .arg(pulseRange.high);
    // An invalid pulse time passes no value, and its problem is listed.
    put(4, {pulseTime}, pulse ? std::optional(quint16(*pulse)) : std::nullopt);
    for (int i = 0; i < channelCount; ++i) {
        const Channel &channel = channels[size_t(i)];
        const int c = firstChannelWord + channelWords * i;
        const QString channelName = tr("Alarm Channel %1").arg(i + 1);
        const QString name = channel.parameter->currentText();
        const int number = parameterNumber(name);
        // A parameter the catalogue does not name passes no value.
        put(c, {channel.parameter},
            number != noParameter ? std::optional(quint16(number)) : std::nullopt);
        put(c + 1, {channel.compare}, indexWord(channel.compare));
        // A name the catalogue does not know gets the 0.001 scale.
        const auto threshold = thresholdWord(channel.value->text(), name);
        if (!threshold)
            found << tr("%1: the value is no number.").arg(channelName);
        // The parameter sets the threshold's scale.
        put(c + 2, {channel.value, channel.parameter}, threshold);
        const auto delay = millisecondsIn(channel.delay->text(), delayRange);
        if (!delay)
            found << tr("%1: enter the delay time in whole milliseconds from %2 to %3.")
                         .arg(channelName)
                         .arg(delayRange.low)
                         .arg(delayRange.high);
        // Milliseconds are cut to units of 10, so 255 ms is written as 25.
        put(c + 3, {channel.delay},
            delay ? std::optional(quint16(*delay / delayUnitMs)) : std::nullopt);
    }
    // The caller's list is replaced even when nothing was found.
    if (problems)
        *problems = found;
    // Any problem yields an empty list, which updateDevice treats as a refusal.
    if (!found.isEmpty())
        return {};
    return w;
}

void AlarmLogSettings::updateDevice()
{
    QStringList problems;
    auto refused = [&problems] {
        if (problems.isEmpty())
            return false;
        QMessageBox::information(nullptr, tr("Prompt"), problems.join(QLatin1Char('\n')),
                                 QMessageBox::Ok);
        return true;
    };
    // Checks the fields before asking. formBlock gives an empty list only when there are problems,
    // so the message appears only then.
    if (formBlock(&problems).isEmpty() && refused())
        return;
    if (!askYes(tr("Update Device"),
                tr("Are you sure you want to send these parameters to the device?")))
        return;
    // The connection may have gone, or an answer changed the fields, while the question was open.
    if (!portConnected || disconnectPending || !blockRead.isRead())
        return;
    // Built again after the question, because the fields may have changed while it was open.
    const QList<quint16> words = formBlock(&problems);
    if (words.isEmpty()) {
        refused();
        return;
    }
    const QString address = addressField();
    // Function 10 to blockStart for blockWords words, then the byte count (twice the word count,
    // as two hex digits), then each word.
    QString write = address + QStringLiteral(",10") + wordToQueryBytes(blockStart) +
                    wordToQueryBytes(blockWords) +
                    QStringLiteral(",%1").arg(toHexField(2 * blockWords, 2));
    for (const quint16 word : words)
        write += wordToQueryBytes(word);
    queueTrackedWrite(newWriteReport(), tr("Alarm Settings"), write);
    // Reads the block back so that, when the answer arrives, the widgets and blockRead reflect
    // what the meter now holds.
    oneShotQueries.append(address + QStringLiteral(",03") + wordToQueryBytes(blockStart) +
                          wordToQueryBytes(blockWords));
}
