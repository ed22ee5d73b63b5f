// The data-log page the meter utilities share: the status of the meter's three data logs, a
// log read window by window into the table with progress and remaining time, Stop, Clear and
// the export. The utility's page class builds its form on itself and then calls bindForm().
//
// The read state outlives the page (a page change re-creates it), so it is process-wide.
#pragma once

#include "formbinding.h"
#include "meterpage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

struct DataLogReadState
{
    bool reading = false;
    int log = 0; // the log being read, 1 to 3
    qint32 startRecord = 0;
    qint32 nextRecord = 0;
    int limit = 0;                         // records the read mode asks for
    std::array<QList<int>, 3> columnCodes; // per log, from its last register list
    std::array<bool, 3> columnsKnown{};    // a register list of the log has come
    std::array<int, 3> recordsPerWindow{1, 1, 1};
    std::array<qint32, 3> lastRecord{1, 1, 1};
    std::array<qint32, 3> firstRecord{1, 1, 1};
    bool awaitingWindow = false; // a window read is queued or on its way
    int failures = 0;            // lost or out-of-step windows in a row
    QStringList ownQueries;      // what the read queued, for Stop to take back
};

DataLogReadState &dataLogState();

class DataLogPage : public MeterPage
{
    Q_OBJECT
public:
    // Windows asked for again after a lost or out-of-step answer before the read gives up.
    static constexpr int MaxRetries = 3;

    void updateButtonState() override;
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    // Read modes' record limits: "newest 50", 1000, 64000.
    static int recordLimit(int mode);

public slots:
    void msgBoxDataLogNotMatch();
    void msgBoxUndefinedState();
    void msgBoxBeingErased();
    void msgBoxInvalidStart();
    void msgBoxNoAnswer();
    void readModeChanged(int index);
    void read();
    void stop();
    void saveToFile();
    void clearLog(int log);

protected:
    explicit DataLogPage(QWidget *parent = nullptr);
    // Looks up the form's widgets, connects them and applies the start state.
    void bindForm();
    void closeEvent(QCloseEvent *event) override;

private:
    void handleStatus(const quint16 *words);
    void handleRegisterList(int log, const quint16 *words, quint16 count);
    void handleWindow(const quint16 *words);
    void addRows(qint32 first, int records, const quint16 *words);
    void widenColumns(int firstRow, int endRow); // to fit the texts of these rows
    void queue(const QString &text);
    void queueWindowFrom(qint32 record, bool withStatus = false);
    void retryOrGiveUp(const char *message, bool withStatus = false);
    void endRead(const char *message = nullptr);
    void setColumns(int log);
    QString remainingTime() const;

    FormBinding form{this};
    QLabel *describeLabel = nullptr;
    QLabel *remainLabel = nullptr;
    QProgressBar *progress = nullptr;
    QComboBox *logCombo = nullptr;
    QComboBox *modeCombo = nullptr;
    QSpinBox *startSpin = nullptr;
    QPushButton *readButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *saveButton = nullptr;
    std::array<QPushButton *, 3> clearButtons{};
    QTableWidget *table = nullptr;

    struct StatusLabels
    {
        QLabel *maxRecords, *usedRecords, *firstRecord, *lastRecord, *firstTime, *lastTime, *state;
    };
    std::array<StatusLabels, 3> status{};
};
