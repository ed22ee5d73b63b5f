/*
 * Defines the Orvex 7100 energy tables for the Chinese and English displays. They cover three
 * monthly blocks at 0x0900, 0x0A00 and 0x0B00, limit rows, and the real-time totals with their
 * one-value writes. Each page and preset table pairs its blocks and limits with
 * variantDecimalsNow. The month presets use only the current-month block; the totals tables write
 * each total as its own two-register block.
 */
#include "energytables.h"

#include "comm.h"
#include "energylayouts.h"

namespace Orvex7100 {

namespace {

constexpr quint16 currentMonth = 0x0900;
constexpr quint16 lastMonth = 0x0A00;
constexpr quint16 twoMonthsAgo = 0x0B00;

// Each symbol-layout month holds 62 registers.
const EnergyBlock chineseBlocks[] = {
    {currentMonth, 62, symbolLayoutValues, currentMonthBlockName},
    {lastMonth, 62, symbolLayoutValues},
    {twoMonthsAgo, 62, symbolLayoutValues},
};

// English-layout months hold 82 registers, 20 more than the Chinese layout.
const EnergyBlock englishBlocks[] = {
    {currentMonth, 82, englishLayoutValues, currentMonthBlockName},
    {lastMonth, 82, englishLayoutValues},
    {twoMonthsAgo, 82, englishLayoutValues},
};

// "HF" counts tenths, "HD" hundredths; the "HD" meters of the Chinese display hold the
// combinations to +-799999.99.
const PresetLimitsRow chineseLimits[] = {
    {1, {999999999, 999999999}},
    {2, {79999999, 99999999}},
};

// The second row allows 99999999 in both entries, where the Chinese display caps the first at
// 79999999.
const PresetLimitsRow englishLimits[] = {
    {1, {999999999, 999999999}},
    {2, {99999999, 99999999}},
};

// The totals as the basic model's real-time page shows them, at the registers of the block.
const EnergyValue chineseTotals[] = {
    {"Ep_combiTotalLabel", "EpCombiTotalEdit", true, " kWh"},
    {"Ep_impTotalLabel", "EpImpTotalEdit", false, " kWh"},
    {"Ep_expTotalLabel", "EpExpTotalEdit", false, " kWh"},
};

// The first three labels also appear in the Chinese table's structure, but here the signed value
// is the net total, not the first one.
const EnergyValue englishTotals[] = {
    {"Ep_totalLabel", "Ep_totalEdit", false, " kWh"},
    {"Ep_netLabel", "Ep_netEdit", true, " kWh"},
    {"Ep_impLabel", "Ep_impEdit", false, " kWh"},
    {"Ep_expLabel", "Ep_expLineEdit", false, " kWh"},
};

// Each named by the dialog's label of its value.
const EnergyBlock chineseTotalWrites[] = {
    {currentMonth, 2, {&chineseTotals[0], 1}, QT_TRANSLATE_NOOP("EnergyPresetDialog", "Ep_combi")},
    {currentMonth + 0x0A,
     2,
     {&chineseTotals[1], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Ep_imp")},
    {currentMonth + 0x14,
     2,
     {&chineseTotals[2], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Ep_exp")},
};

// Totals lie 0x0A words apart, at offsets 0, 10, 20 and 30, as the real-time page decodes them.
// Each write covers two registers, one 32-bit value.
const EnergyBlock englishTotalWrites[] = {
    {currentMonth,
     2,
     {&englishTotals[0], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Total Active Energy")},
    {currentMonth + 0x0A,
     2,
     {&englishTotals[1], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Net Active Energy")},
    {currentMonth + 0x14,
     2,
     {&englishTotals[2], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Consumed Active Energy")},
    {currentMonth + 0x1E,
     2,
     {&englishTotals[3], 1},
     QT_TRANSLATE_NOOP("EnergyPresetDialog", "Generated Active Energy")},
};

// meterVariant is read at each call, so a variant learned after startup changes the decimals
// without rebuilding any table.
int variantDecimalsNow()
{
    return variantDecimals(meterVariant);
}

} // namespace

const EnergyMonths chineseDisplayEnergy = {chineseBlocks, chineseLimits};
const EnergyMonths englishDisplayEnergy = {englishBlocks, englishLimits};

const EnergyPageTable chineseDisplayPage = {chineseDisplayEnergy, "timeComboBox",
                                            "initEnergyButton", variantDecimalsNow};
const EnergyPageTable englishDisplayPage = {englishDisplayEnergy, "timeComboBox", "initButton",
                                            variantDecimalsNow};
// {chineseBlocks, 1} keeps only the first, current-month block, so a preset never writes the
// earlier months.
const EnergyPresetTable chineseDisplayPreset = {
    {chineseBlocks, 1}, chineseLimits, variantDecimalsNow};
const EnergyPresetTable englishDisplayPreset = {
    {englishBlocks, 1}, englishLimits, variantDecimalsNow};
// Each total write is a separate block, so each value goes out in its own write.
const EnergyPresetTable chineseDisplayTotals = {chineseTotalWrites, chineseLimits,
                                                variantDecimalsNow};
const EnergyPresetTable englishDisplayTotals = {englishTotalWrites, englishLimits,
                                                variantDecimalsNow};

} // namespace Orvex7100
