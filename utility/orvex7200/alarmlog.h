// The Orvex 7200 alarm-log page: the meter's 20 alarm records, read in two blocks of ten in
// turn and shown as time stamp, parameter, value and state.
#pragma once

#include "meterpage.h"

#include <QString>

#include <memory>

namespace Ui {
class AlarmLog;
}

// Texts of one record's columns; the record is six words (stamp, parameter, value, state).
QString alarmParameterName(quint16 number);
QString alarmStateText(quint16 state);
QString alarmValueText(quint16 number, quint16 value);

class AlarmLog : public MeterPage
{
    Q_OBJECT
public:
    explicit AlarmLog(QWidget *parent = nullptr);
    ~AlarmLog() override;

    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

private:
    std::unique_ptr<Ui::AlarmLog> ui;
};
