/*
 * Defines the two month-energy layouts as tables of EnergyValue rows and publishes each as a span
 * whose length is its table's. Each row holds a label name, an edit name, whether the value is
 * signed, and the unit text with its leading space. EnergyPage::showBlock writes the decoded value
 * into the label named by the first field. The symbol table's tariff rows pair a T label with an R
 * edit (EpCombiT1Label with EpCombiR1Edit), and its apparent rows pair Es labels with VA edits, so
 * the names must match the forms exactly as written. Wherever an EnergyBlock lists these rows,
 * showBlock decodes row k from words 2k and 2k+1, so row order is register order.
 */
#include "energylayouts.h"

namespace {

// Combinations are signed, everything else counts up from 0.
const EnergyValue symbolValues[] = {
    {"EpCombiTLabel", "EpCombiTEdit", true, " kWh"},
    {"EpCombiT1Label", "EpCombiR1Edit", true, " kWh"},
    {"EpCombiT2Label", "EpCombiR2Edit", true, " kWh"},
    {"EpCombiT3Label", "EpCombiR3Edit", true, " kWh"},
    {"EpCombiT4Label", "EpCombiR4Edit", true, " kWh"},
    {"EpImpTLabel", "EpImpTEdit", false, " kWh"},
    {"EpImpT1Label", "EpImpR1Edit", false, " kWh"},
    {"EpImpT2Label", "EpImpR2Edit", false, " kWh"},
    {"EpImpT3Label", "EpImpR3Edit", false, " kWh"},
    {"EpImpT4Label", "EpImpR4Edit", false, " kWh"},
    {"EpExpTLabel", "EpExpTEdit", false, " kWh"},
    {"EpExpT1Label", "EpExpR1Edit", false, " kWh"},
    {"EpExpT2Label", "EpExpR2Edit", false, " kWh"},
    {"EpExpT3Label", "EpExpR3Edit", false, " kWh"},
    {"EpExpT4Label", "EpExpR4Edit", false, " kWh"},
    {"EqCombi1TLabel", "EqCombi1TEdit", true, " kvarh"},
    {"EqCombi1T1Label", "EqCombi1R1Edit", true, " kvarh"},
    {"EqCombi1T2Label", "EqCombi1R2Edit", true, " kvarh"},
    {"EqCombi1T3Label", "EqCombi1R3Edit", true, " kvarh"},
    {"EqCombi1T4Label", "EqCombi1R4Edit", true, " kvarh"},
    {"EqCombi2TLabel", "EqCombi2TEdit", true, " kvarh"},
    {"EqCombi2T1Label", "EqCombi2R1Edit", true, " kvarh"},
    {"EqCombi2T2Label", "EqCombi2R2Edit", true, " kvarh"},
    {"EqCombi2T3Label", "EqCombi2R3Edit", true, " kvarh"},
    {"EqCombi2T4Label", "EqCombi2R4Edit", true, " kvarh"},
    {"EqQ1TLabel", "EqQ1TEdit", false, " kvarh"},
    {"EqQ2TLabel", "EqQ2TEdit", false, " kvarh"},
    {"EqQ3TLabel", "EqQ3TEdit", false, " kvarh"},
    {"EqQ4TLabel", "EqQ4TEdit", false, " kvarh"},
    {"EsImpTLabel", "VAImpTEdit", false, " kVAh"},
    {"EsExpTLabel", "VAExpTEdit", false, " kVAh"},
};

// Only the net rows are signed.
const EnergyValue englishValues[] = {
    {"EpTotalLabel", "EpTotalEdit", false, " kWh"},
    {"EpTari1Label", "EpTariff1Edit", false, " kWh"},
    {"EpTari2Label", "EpTariff2Edit", false, " kWh"},
    {"EpTari3Label", "EpTariff3Edit", false, " kWh"},
    {"EpTari4Label", "EpTariff4Edit", false, " kWh"},
    {"EpnetTLabel", "EpNetTotalEdit", true, " kWh"},
    {"EpnetTari1Label", "EpNetTariff1Edit", true, " kWh"},
    {"EpnetTari2Label", "EpNetTariff2Edit", true, " kWh"},
    {"EpnetTari3Label", "EpNetTariff3Edit", true, " kWh"},
    {"EpnetTari4Label", "EpNetTariff4Edit", true, " kWh"},
    {"EpImpTLabel", "EpImpTotalEdit", false, " kWh"},
    {"EpImpTari1Label", "EpImpTariff1Edit", false, " kWh"},
    {"EpImpTari2Label", "EpImpTariff2Edit", false, " kWh"},
    {"EpImpTari3Label", "EpImpTariff3Edit", false, " kWh"},
    {"EpImpTari4Label", "EpImpTariff4Edit", false, " kWh"},
    {"EpExpTLabel", "EpExpTotalEdit", false, " kWh"},
    {"EpExpTari1Label", "EpExpTariff1Edit", false, " kWh"},
    {"EpExpTari2Label", "EpExpTariff2Edit", false, " kWh"},
    {"EpExpTari3Label", "EpExpTariff3Edit", false, " kWh"},
    {"EpExpTari4Label", "EpExpTariff4Edit", false, " kWh"},
    {"EqTotalLabel", "EqTotalEdit", false, " kvarh"},
    {"EqTari1Label", "EqTariff1Edit", false, " kvarh"},
    {"EqTari2Label", "EqTariff2Edit", false, " kvarh"},
    {"EqTari3Label", "EqTariff3Edit", false, " kvarh"},
    {"EqTari4Label", "EqTariff4Edit", false, " kvarh"},
    {"EqnetTLabel", "EqNetTotalEdit", true, " kvarh"},
    {"EqnetTari1Label", "EqNetTariff1Edit", true, " kvarh"},
    {"EqnetTari2Label", "EqNetTariff2Edit", true, " kvarh"},
    {"EqnetTari3Label", "EqNetTariff3Edit", true, " kvarh"},
    {"EqnetTari4Label", "EqNetTariff4Edit", true, " kvarh"},
    {"EqImpTLabel", "EqImpTotalEdit", false, " kvarh"},
    {"EqImpTari1Label", "EqImpTariff1Edit", false, " kvarh"},
    {"EqImpTari2Label", "EqImpTariff2Edit", false, " kvarh"},
    {"EqImpTari3Label", "EqImpTariff3Edit", false, " kvarh"},
    {"EqImpTari4Label", "EqImpTariff4Edit", false, " kvarh"},
    {"EqExpTLabel", "EqExpTotalEdit", false, " kvarh"},
    {"EqExpTari1Label", "EqExpTariff1Edit", false, " kvarh"},
    {"EqExpTari2Label", "EqExpTariff2Edit", false, " kvarh"},
    {"EqExpTari3Label", "EqExpTariff3Edit", false, " kvarh"},
    {"EqExpTari4Label", "EqExpTariff4Edit", false, " kvarh"},
    {"EsTotalLabel", "EsTotalEdit", false, " kVAh"},
};

} // namespace

// Constant-initialised: other tables copy them during dynamic initialisation.
constinit const std::span<const EnergyValue> symbolLayoutValues = symbolValues;
// Like symbolLayoutValues, the span takes its size from its table. englishValues has 41 rows: five
// each for the total, net, import and export of active and of reactive energy, then the apparent
// total. A row added to the table becomes part of the layout.
constinit const std::span<const EnergyValue> englishLayoutValues = englishValues;
