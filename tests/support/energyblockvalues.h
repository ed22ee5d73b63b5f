// The energy pages of the Orvex7100 and Orvex5100 (the same month blocks): the value labels of
// a month block written out here, apart from the pages' own tables, so a test compares the page
// with the meter's register order and not with itself.
#pragma once

namespace EnergyBlocks {

struct BlockValue
{
    const char *label;
    const char *unit;
};

// The Chinese-display page: the 31 values of a month block, value k at registers start + 2k, start
// + 2k + 1.
inline constexpr BlockValue chineseDisplayValues[] = {
    {"EpCombiTLabel", " kWh"},     {"EpCombiT1Label", " kWh"},    {"EpCombiT2Label", " kWh"},
    {"EpCombiT3Label", " kWh"},    {"EpCombiT4Label", " kWh"},    {"EpImpTLabel", " kWh"},
    {"EpImpT1Label", " kWh"},      {"EpImpT2Label", " kWh"},      {"EpImpT3Label", " kWh"},
    {"EpImpT4Label", " kWh"},      {"EpExpTLabel", " kWh"},       {"EpExpT1Label", " kWh"},
    {"EpExpT2Label", " kWh"},      {"EpExpT3Label", " kWh"},      {"EpExpT4Label", " kWh"},
    {"EqCombi1TLabel", " kvarh"},  {"EqCombi1T1Label", " kvarh"}, {"EqCombi1T2Label", " kvarh"},
    {"EqCombi1T3Label", " kvarh"}, {"EqCombi1T4Label", " kvarh"}, {"EqCombi2TLabel", " kvarh"},
    {"EqCombi2T1Label", " kvarh"}, {"EqCombi2T2Label", " kvarh"}, {"EqCombi2T3Label", " kvarh"},
    {"EqCombi2T4Label", " kvarh"}, {"EqQ1TLabel", " kvarh"},      {"EqQ2TLabel", " kvarh"},
    {"EqQ3TLabel", " kvarh"},      {"EqQ4TLabel", " kvarh"},      {"EsImpTLabel", " kVAh"},
    {"EsExpTLabel", " kVAh"},
};
// The English-display page: the 41 values of a month block, in value order.
inline constexpr BlockValue englishDisplayValues[] = {
    {"EpTotalLabel", " kWh"},      {"EpTari1Label", " kWh"},      {"EpTari2Label", " kWh"},
    {"EpTari3Label", " kWh"},      {"EpTari4Label", " kWh"},      {"EpnetTLabel", " kWh"},
    {"EpnetTari1Label", " kWh"},   {"EpnetTari2Label", " kWh"},   {"EpnetTari3Label", " kWh"},
    {"EpnetTari4Label", " kWh"},   {"EpImpTLabel", " kWh"},       {"EpImpTari1Label", " kWh"},
    {"EpImpTari2Label", " kWh"},   {"EpImpTari3Label", " kWh"},   {"EpImpTari4Label", " kWh"},
    {"EpExpTLabel", " kWh"},       {"EpExpTari1Label", " kWh"},   {"EpExpTari2Label", " kWh"},
    {"EpExpTari3Label", " kWh"},   {"EpExpTari4Label", " kWh"},   {"EqTotalLabel", " kvarh"},
    {"EqTari1Label", " kvarh"},    {"EqTari2Label", " kvarh"},    {"EqTari3Label", " kvarh"},
    {"EqTari4Label", " kvarh"},    {"EqnetTLabel", " kvarh"},     {"EqnetTari1Label", " kvarh"},
    {"EqnetTari2Label", " kvarh"}, {"EqnetTari3Label", " kvarh"}, {"EqnetTari4Label", " kvarh"},
    {"EqImpTLabel", " kvarh"},     {"EqImpTari1Label", " kvarh"}, {"EqImpTari2Label", " kvarh"},
    {"EqImpTari3Label", " kvarh"}, {"EqImpTari4Label", " kvarh"}, {"EqExpTLabel", " kvarh"},
    {"EqExpTari1Label", " kvarh"}, {"EqExpTari2Label", " kvarh"}, {"EqExpTari3Label", " kvarh"},
    {"EqExpTari4Label", " kvarh"}, {"EsTotalLabel", " kVAh"},
};

} // namespace EnergyBlocks
