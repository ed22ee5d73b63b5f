// The event-log page the meter utilities share: the five event-log blocks polled in turn,
// each shown as its total and the three records the meter keeps. The utilities name the
// program and clear events differently, so each hands in its own code tables; the utility's
// page class builds its form on itself and then calls bindForm().
#pragma once

#include "formbinding.h"
#include "meterpage.h"

#include <QString>

#include <array>
#include <span>

class QLabel;

// One event code and its text, marked for translation in the context "EventLog".
struct EventCodeText
{
    quint16 code;
    const char *text;
};

struct EventCodeTables
{
    std::span<const EventCodeText> program; // codes of the 0x1A00 records
    std::span<const EventCodeText> clear;   // codes of the 0x1D00 records
};

// The translated text of a code, empty for a code the table does not hold.
QString eventCodeText(std::span<const EventCodeText> table, quint16 code);
// "yyyy-MM-dd\n  hh:mm:ss" of a register time stamp; impossible parts show as
// "0001-01-01" or "00:00:00".
QString eventStampText(const quint16 *words);

class EventLogPage : public MeterPage
{
    Q_OBJECT
public:
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

protected:
    EventLogPage(const EventCodeTables &tables, QWidget *parent = nullptr);
    void bindForm();

private:
    enum class Kind { Coded, Stamps, StartEnd };
    struct Block
    {
        quint16 start;
        quint16 count;
        Kind kind;
        std::span<const EventCodeText> codes;
        QLabel *total;
        std::array<QLabel *, 6> labels; // in the order the texts are built
    };

    EventCodeTables codeTables;
    FormBinding form{this};
    std::array<Block, 5> blocks{};
};
