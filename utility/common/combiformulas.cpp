/*
 * Holds the three energy-combination formulas in one table, Ep_combi first and then the two
 * Eq_combi groups, and hands out views of it: the whole table or only its first entry. Each entry
 * names its label, its combo boxes, and its positive and negative term texts. Its final flag is
 * set only for Ep_combi.
 */
#include "combiformulas.h"

#include <QtGlobal>

namespace {

const CombiFormula formulas[] = {
    {"ImpExpLabel",
     {"EpImpCombiDefinitionComboBox", "EpExpCombiDefinitionComboBox"},
     {QT_TRANSLATE_NOOP("GeneralSettingsPage", "+Ep_imp"),
      QT_TRANSLATE_NOOP("GeneralSettingsPage", "+Ep_exp")},
     {QT_TRANSLATE_NOOP("GeneralSettingsPage", "-Ep_imp"),
      QT_TRANSLATE_NOOP("GeneralSettingsPage", "-Ep_exp")},
     true},
    {"EqCombi1DLabel",
     {"EqCombi1Q1ComboBox", "EqCombi1Q2ComboBox", "EqCombi1Q3ComboBox", "EqCombi1Q4ComboBox"},
     {"+Q1", "+Q2", "+Q3", "+Q4"},
     {"-Q1", "-Q2", "-Q3", "-Q4"},
     false},
    {"EqCombi2DLabel",
     {"EqCombi2Q1ComboBox", "EqCombi2Q2ComboBox", "EqCombi2Q3ComboBox", "EqCombi2Q4ComboBox"},
     {"+Q1", "+Q2", "+Q3", "+Q4"},
     {"-Q1", "-Q2", "-Q3", "-Q4"},
     false},
};

} // namespace

std::span<const CombiFormula> epCombiFormulas()
{
    return std::span<const CombiFormula>(formulas).first(1);
}

std::span<const CombiFormula> epEqCombiFormulas()
{
    return formulas;
}
