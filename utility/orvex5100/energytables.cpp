/*
 * Defines the energy month tables for both display layouts and the preset tables built from them.
 * Each layout has three month blocks, at bases 0x0900, 0x0A00 and 0x0B00, with its register count
 * and value layout. The page tables pair those months with the names of their form's month combo
 * box and init button. The preset tables take either the first block (the current month) or one
 * write per total, with the layout's limits and two decimals.
 */
#include "energytables.h"

#include "energylayouts.h"

#include <QtGlobal>

namespace Orvex5100 {

namespace {

// Month bases are 0x100 apart, so a total at offset 0x0A in the current month sits at register
// 0x090A.
constexpr quint16 currentMonth = 0x0900;
constexpr quint16 lastMonth = 0x0A00;
constexpr quint16 twoMonthsAgo = 0x0B00;

// 62 registers hold 31 values of two registers each; only the current month's block carries a
// block name.
const EnergyBlock symbolBlocks[] = {
    {currentMonth, 62, symbolLayoutValues, currentMonthBlockName},
    {lastMonth, 62, symbolLayoutValues},
    {twoMonthsAgo, 62, symbolLayoutValues},
};

const EnergyBlock englishBlocks[] = {
    {currentMonth, 82, englishLayoutValues, currentMonthBlockName},
    {lastMonth, 82, englishLayoutValues},
    {twoMonthsAgo, 82, englishLayoutValues},
};

// The meter holds the combinations of the symbol layout to +-799999.99, every other value to
// 999999.99 (the net values of the English layout down to -999999.99).
const PresetLimitsRow symbolLimits[] = {{kAnyDecimals, {79999999, 99999999}}};
// Bounds are in hundredths: with two decimals, 99999999 reads as 999999.99.
const PresetLimitsRow englishLimits[] = {{kAnyDecimals, {99999999, 99999999}}};

// The totals as the Orvex 5102's real-time page shows them, at the registers of the block.
const EnergyValue symbolTotals[] = {
    {"Ep_combiTotalLabel", "EpCombiTotalEdit", true, " kWh"},
    {"Ep_impTotalLabel", "EpImpTotalEdit", false, " kWh"},
    {"Ep_expTotalLabel", "EpExpTotalEdit", false, " kWh"},
};

// As in the symbol set, the third member is true for just one value, here the net total.
const EnergyValue englishTotals[] = {
    {"Ep_totalLabel", "Ep_totalEdit", false, " kWh"},
    {"Ep_netLabel", "Ep_netEdit", true, " kWh"},
    {"Ep_impLabel", "Ep_impEdit", false, " kWh"},
    {"Ep_expLabel", "Ep_expEdit", false, " kWh"},
};

// Each named by the dialog's label of its value.
const EnergyBlock symbolTotalWrites[] = {
    {currentMonth,
     2,
     {&symbolTotals[0], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Ep_combi_total")},
    {currentMonth + 0x0A,
     2,
     {&symbolTotals[1], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Ep_imp_total")},
    {currentMonth + 0x14,
     2,
     {&symbolTotals[2], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Ep_exp_total")},
};

// Each total is two registers, stepping 0x0A from the month base: 0x0900, 0x090A, 0x0914 and
// 0x091E. The span of one value makes each write carry only its own total.
const EnergyBlock englishTotalWrites[] = {
    {currentMonth,
     2,
     {&englishTotals[0], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Total Real Energy")},
    {currentMonth + 0x0A,
     2,
     {&englishTotals[1], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Net Real Energy")},
    {currentMonth + 0x14,
     2,
     {&englishTotals[2], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Consumed Real Energy")},
    {currentMonth + 0x1E,
     2,
     {&englishTotals[3], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Generated Real Energy")},
};

// The single decimals count shared by every table here: a raw count of 12345 shows as 123.45.
int hundredths()
{
    return 2;
}

// Each month set pairs its three blocks with one limits row that serves all of them.
const EnergyMonths symbolMonths = {symbolBlocks, symbolLimits};
const EnergyMonths englishMonths = {englishBlocks, englishLimits};

} // namespace

// The two forms name their month combo box and init button differently, so each page table carries
// its own names.
const EnergyPageTable symbolDisplayPage = {symbolMonths, "timeComboBox", "initEnergyButton",
                                           hundredths};
const EnergyPageTable englishDisplayPage = {englishMonths, "selectTimeComboBox", "iniEnergyButton",
                                            hundredths};

// The forms carry the range tool tips in their own wording.
const EnergyPresetTable symbolDisplayPreset = {
    .writes = {symbolBlocks, 1},
    .limits = symbolLimits,
    .decimals = hundredths,
    .keepFormToolTips = true,
    .question = QT_TRANSLATE_NOOP("EnergyPresetDialog",
                                  "Are you sure you want to initialize the energydata of meter?"),
};
// The span {englishBlocks, 1} keeps only the current month, so presetting writes one 82-register
// block.
const EnergyPresetTable englishDisplayPreset = {.writes = {englishBlocks, 1},
                                                .limits = englishLimits,
                                                .decimals = hundredths,
                                                .keepFormToolTips = true};
// Three writes, one per symbol total, each of two registers.
const EnergyPresetTable symbolDisplayTotals = {.writes = symbolTotalWrites,
                                               .limits = symbolLimits,
                                               .decimals = hundredths,
                                               .keepFormToolTips = true};
// Four writes, one per English total, from the month base to offset 0x1E.
const EnergyPresetTable englishDisplayTotals = {.writes = englishTotalWrites,
                                                .limits = englishLimits,
                                                .decimals = hundredths,
                                                .keepFormToolTips = true};

} // namespace Orvex5100
