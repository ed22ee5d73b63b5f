// Maximum-demand pages: the meter keeps its maxima as entries of five registers (a float, then
// the register time stamp of the moment it was reached) from one base register on. A page
// lists its entries and the reads that cover them; this class polls the reads and decodes the
// answers into the entries' value and time labels. The utilities' demand pages differ only in
// their forms and tables.
#pragma once

#include "meterpage.h"
#include "registerdecoder.h"

#include <span>
#include <vector>

// One maximum as the page shows it.
struct DemandEntry
{
    const char *valueLabel; // object name of the label that shows the value and unit
    const char *timeLabel;  // object name of the label that shows the time stamp
    const char *unit;       // appended to the value as is, e.g. " kW"
    int decimals;
    double divisor = 1.0; // the float is divided by it before it is shown
};

// One function-03 read: count registers from start (whole entries).
struct DemandRead
{
    quint16 start;
    quint16 count;
};

struct DemandLayout
{
    quint16 base;                         // first register of entry 0
    std::span<const DemandEntry> entries; // entry i at base + 5 i
    std::span<const DemandRead> reads;    // one read is polled every time; several in turn
};

inline constexpr int DemandEntryRegisters = 5;

// The maxima that the meters of every series keep from 0x1600 on, four decimals each. With a
// Chinese display: active imported and exported, the two combined reactive powers (each total
// and tariffs 1 to 4), the four quadrants, apparent imported and exported.
extern const DemandEntry chineseDisplayMaxima[26];
// With an English display: active and reactive consumed and generated (each total and tariffs
// 1 to 4), the total apparent power.
extern const DemandEntry englishDisplayMaxima[21];

// One table of the entries every meter keeps and those that follow them on this series.
std::vector<DemandEntry> joinEntries(std::span<const DemandEntry> shared,
                                     std::span<const DemandEntry> series);

// The 24 maxima from 0x1600 on of the Orvex 7100 meters with an English display and of every
// Orvex 7200 meter: active power consumed and generated, reactive power consumed and generated
// (each total and tariffs 1 to 4), total apparent power, line currents A, B, C. The powers are
// divided by powerDivisor; every value has decimals.
std::vector<DemandEntry> englishDemandEntries(int decimals, double powerDivisor);

// "YYYY-MM-DD\n  hh:mm:00" from the three time-stamp registers of an entry: the seconds are
// never shown; an impossible date or time shows "0001-01-01" or "00:00:00".
QString demandTimeText(const quint16 *stamp);

class DemandPage : public MeterPage
{
    Q_OBJECT
public:
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    const DemandLayout &layout() const { return pageLayout; }
    // The decoder rows of every read: first the values, then the time stamps of a read.
    std::span<const DecoderRow> decoderRows() const { return rows; }

protected:
    explicit DemandPage(const DemandLayout &layout, QWidget *parent = nullptr);
    // Binds the entries' labels of the utility's form, once; the page's constructor calls it
    // after setupUi.
    void bindForm();

private:
    const DemandRead *readOf(quint16 start, quint16 count) const;

    DemandLayout pageLayout;
    std::vector<DecoderRow> rows;
    RegisterDecoder decoder;
};
