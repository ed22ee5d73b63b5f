// The data-log settings page the meter utilities share: sectors, the three logs' settings and
// register lists read from the meter and kept as snapshots, edited under the sector rule,
// written block by block where they changed, saved to and loaded from a settings file. The
// utility's page class builds its form on itself and then calls bindForm().
#pragma once

#include "formbinding.h"
#include "meterpage.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace DataLogRegisters {

inline constexpr int Logs = 3;
inline constexpr int MaxSectors = 60;
inline constexpr int ListSlots = 117;
inline constexpr int MaxItems = 58;

// "0800: Frequency"; "0803: ?" for a code without a title, which is kept as it came.
QString itemText(int code);
// The title alone, empty for a code without one.
QString title(int code);
// The code of an item: its first four characters as hexadecimal digits followed by ": ";
// nothing for any other text.
std::optional<int> codeOfItem(const QString &text);
// The code of an item that can be written as a register pair: none for a text that is no
// item or for the free-slot word 0xFFFF.
inline constexpr int FreeSlot = 0xFFFF;
std::optional<int> registerCode(const QString &text);
// Codes of a class: 0 real-time metering, 1 energy; none for any other index.
QList<int> classCodes(int classIndex);
// Whether the register catalogue builds the code (a code of one of the classes).
bool catalogued(int code);
// Whether three sector counts may stand together.
bool sectorsFit(int s1, int s2, int s3);
// Records a log of that many sectors holds with that many registers.
int maxRecords(int sectors, int registers);

} // namespace DataLogRegisters

// The blocks as last read from the meter, word for word: sectors, then settings of logs 1 to 3,
// then register lists of logs 1 to 3 (the used-slot count, then the first code of each pair),
// each as its query bytes; empty until read. They outlive the page.
std::array<QString, 7> &dataLogSettingsSnapshots();

class DataLogSettingsPage : public MeterPage
{
    Q_OBJECT
public:
    void updateButtonState() override;
    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    // The settings file: one group, fifteen keys per log. A file whose lists or sectors could
    // not stand is refused as a whole (a register the catalogue does not build, a class other
    // than a whole 0 or 1); the reason is returned, empty on success. Reading gives the number
    // of values that were missing and took their defaults in *missing.
    QString writeSettingsFile(const QString &path) const;
    QString readSettingsFile(const QString &path, int *missing = nullptr);

public slots:
    void update();
    void save();
    void load();
    void msgBoxSectorSum();

protected:
    explicit DataLogSettingsPage(QWidget *parent = nullptr);
    void bindForm();

private:
    struct Log
    {
        QCheckBox *enable;
        QSpinBox *sector, *interval;
        QLabel *maxNum, *used, *remain;
        QComboBox *mode, *classify;
        QDateEdit *startDate, *endDate;
        QTimeEdit *startTime, *endTime, *specify;
        QListWidget *choose, *all;
        QPushButton *add, *del, *delAll;
    };

    void blockRead(int bit);
    void sectorChanged(int log, int value);
    void modeChanged(int log, int index);
    void classifyChanged(int log, int index);
    void addRegisters(int log);
    void deleteRegisters(int log);
    void deleteAllRegisters(int log);
    void updateRegisterCountLabels();
    void updateSectorBar(int s1, int s2, int s3);
    void updateMaxRecords(int log);
    void setSectors(int s1, int s2, int s3);

    void decodeSettings(int log, const quint16 *w);
    void decodeList(int log, const quint16 *w);

    QString sectorWords() const;
    // The ten words the form holds, -1 for a box without an item.
    std::array<int, 10> formSettingsWords(int log) const;
    // The words Update writes: a word whose field still shows what the meter's word gave goes
    // back as it was read.
    QString settingsWords(int log) const;
    QString listWords(int log, bool payload) const;
    QStringList listProblems() const;

    // A log's settings block as the meter sent it, and the form's words right after it was
    // shown.
    struct ReadSettings
    {
        std::array<quint16, 10> words{};
        std::array<int, 10> shown{};
    };

    FormBinding form{this};
    std::array<Log, 3> logs{};
    std::array<std::optional<ReadSettings>, 3> readSettings{};
    // The blocks read on this connection, a bit each: the sectors, then settings and list of
    // each log. Update waits for all of them.
    quint8 blocksRead = 0;
    QPushButton *updateButton = nullptr;
    std::array<QLabel *, 4> bar{};
    bool settingSectors = false;
};
