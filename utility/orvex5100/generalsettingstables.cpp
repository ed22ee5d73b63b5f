/*
 * Describes how the general settings block, 22 registers from 0x0200, maps onto the full page and
 * the compact page. Field tables tie block words to widgets by kind. Scan items tie bits of words
 * 20 and 21 to display check boxes. Clear commands tie check boxes to bits of word 19. Writes
 * split the block into register ranges chosen by seal state, and visibility rules show groups by
 * display. Setting keys save and restore the form under the group "GeneralSettings". The two
 * layouts gather all of these and are handed out by reference from the Orvex5100 accessors.
 */
#include "generalsettingstables.h"

#include "combiformulas.h"
#include "dialogs.h"

#include <QtGlobal>

namespace {

// Values for the Coded line-side field at word 1; both pages share that field, and so this list.
const quint32 lineSideCodes[] = {0, 0xAA};

// The fields both pages show.
const BlockField addressField = {0, BlockFieldKind::Spin, {"addressSpinBox"}};
const BlockField lineSideField = {
    1, BlockFieldKind::Coded, {"linesideComboBox"}, nullptr, lineSideCodes};
const BlockField baudField = {3, BlockFieldKind::NumberText, {"RS485BaudRateComboBox"}};
const BlockField parityField = {4, BlockFieldKind::Index, {"RS485ParityComboBox"}};
// Word 6 carries both Ep combination definitions, import and export, on two combo boxes.
const BlockField epCombiField = {
    6, BlockFieldKind::Combi, {"EpImpCombiDefinitionComboBox", "EpExpCombiDefinitionComboBox"}};
const BlockField permissionField = {16, BlockFieldKind::Permission, {"currentAuthorityLabel"}};
// No widgets are listed; its check boxes come from the scan sets in the layout.
const BlockField scanField = {20, BlockFieldKind::ScanItems, {}};
// Word 5 has the Zero kind and no widget.
const BlockField reservedField = {5, BlockFieldKind::Zero, {}};

// In the order a block answer fills the form.
const BlockField generalSettingsFields[] = {
    addressField,
    lineSideField,
    baudField,
    parityField,
    reservedField,
    epCombiField,
    {7,
     BlockFieldKind::Combi,
     {"EqCombi1Q1ComboBox", "EqCombi1Q2ComboBox", "EqCombi1Q3ComboBox", "EqCombi1Q4ComboBox"}},
    {8,
     BlockFieldKind::Combi,
     {"EqCombi2Q1ComboBox", "EqCombi2Q2ComboBox", "EqCombi2Q3ComboBox", "EqCombi2Q4ComboBox"}},
    {9, BlockFieldKind::RadioPair, {"EpEnergyPulseRadioButton", "EqEnergyPulseRadioButton"}},
    {10, BlockFieldKind::Index, {"dmdComputeModeComboBox"}},
    {11, BlockFieldKind::Spin, {"dmdComputePeriodSpinBox"}},
    {12, BlockFieldKind::Spin, {"dmdComputeSlidingTimeSpinBox"}},
    {13,
     BlockFieldKind::RadioPair,
     {"VARCalculationMethod1RadioButton", "VARCalculationMethod2RadioButton"}},
    {14, BlockFieldKind::RadioPair, {"IECRadioButton", "IEEERadioButton"}},
    {15, BlockFieldKind::Bit0, {"deviceClockTouRelatedCheckBox"}},
    permissionField,
    scanField,
};

// The compact page reads only words 0, 1, 3, 4, 5, 6, 16 and 20. It has no Eq combination, pulse,
// demand, VAR, convention or clock fields.
const BlockField generalSettings02Fields[] = {
    addressField,  lineSideField, baudField,       parityField,
    reservedField, epCombiField,  permissionField, scanField,
};

// Display items of a meter with the IEC-symbol display, then of one with the English display.
const ScanItem iecScanItems[] = {
    {0, 0, "EpCombiR14CheckBox"}, {0, 1, "EpImpCheckBox"},       {0, 2, "EpImpR14heckBox"},
    {0, 3, "EpExpCheckBox"},      {0, 4, "EpExpR14CheckBox"},    {0, 5, "EqCombi1R14CheckBox"},
    {0, 6, "EqCombi2CheckBox"},   {0, 7, "EqCombi2R14CheckBox"}, {0, 8, "EqQ14CheckBox"},
    {0, 9, "VAImpCheckBox"},      {0, 10, "VAExpCheckBox"},      {0, 11, "VoltsCheckBox"},
    {0, 12, "IACheckBox"},        {0, 13, "WattTCheckBox"},      {0, 14, "VARTCheckBox"},
    {0, 15, "VATCheckBox"},       {1, 0, "PwrFTCheckBox"},       {1, 1, "frequencyCheckBox"},
    {1, 2, "curDmdWattCheckBox"}, {1, 3, "curDmdVARCheckBox"},   {1, 4, "curDmdVACheckBox"},
    {1, 5, "curDmdI13CheckBox"},  {1, 6, "curTimeCheckBox"},     {1, 7, "curDateCheckBox"},
};

// The English set uses all 16 bits of word 0 and bits 0 to 11 of word 1, 28 items.
const ScanItem englishScanItems[] = {
    {0, 0, "Ep_totalT14CheckBox"}, {0, 1, "Ep_netCheckBox"},      {0, 2, "Ep_netT14CheckBox"},
    {0, 3, "Ep_impCheckBox"},      {0, 4, "Ep_impT14CheckBox"},   {0, 5, "Ep_expCheckBox"},
    {0, 6, "Ep_expT14CheckBox"},   {0, 7, "Eq_totalT14CheckBox"}, {0, 8, "Eq_netCheckBox"},
    {0, 9, "Eq_netT14CheckBox"},   {0, 10, "Eq_impCheckBox"},     {0, 11, "Eq_impT14CheckBox"},
    {0, 12, "Eq_expCheckBox"},     {0, 13, "Eq_expT14CheckBox"},  {0, 14, "EsCheckBox"},
    {0, 15, "VoltsECheckBox"},     {1, 0, "IAECheckBox"},         {1, 1, "WattECheckBox"},
    {1, 2, "VARECheckBox"},        {1, 3, "VAECheckBox"},         {1, 4, "PwrFECheckBox"},
    {1, 5, "frequencyECheckBox"},  {1, 6, "curDmdWattECheckBox"}, {1, 7, "curDmdVARECheckBox"},
    {1, 8, "curDmdVAECheckBox"},   {1, 9, "curDmdIECheckBox"},    {1, 10, "curTimeECheckBox"},
    {1, 11, "curDateECheckBox"},
};

// Six of the full page's bit positions. Some check boxes are named apart: bit 11 is
// Volts13NCheckBox here, VoltsCheckBox on the full page.
const ScanItem iecScanItems02[] = {
    {0, 1, "EpImpCheckBox"}, {0, 3, "EpExpCheckBox"},  {0, 11, "Volts13NCheckBox"},
    {0, 12, "I13ACheckBox"}, {0, 13, "WattTCheckBox"}, {1, 1, "frequencyCheckBox"},
};

// Seven English positions; bit 0 of word 1 is IECheckBox here but IAECheckBox on the full page.
const ScanItem englishScanItems02[] = {
    {0, 1, "Ep_netCheckBox"},     {0, 3, "Ep_impCheckBox"}, {0, 5, "Ep_expCheckBox"},
    {0, 15, "VoltsECheckBox"},    {1, 0, "IECheckBox"},     {1, 1, "WattECheckBox"},
    {1, 5, "frequencyECheckBox"},
};

// The title and two questions are shared by both pages' clear lists.
const char *const clearTitle = QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data");
const char *const clearAllQuestion =
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear all data of meter?");
const char *const clearEnergyQuestion = QT_TRANSLATE_NOOP(
    "GeneralSettingsPage", "Are you sure you want to clear energy data of meter?");

// In the order Update asks; the all-data command first.
const ClearCommand generalSettingsClears[] = {
    {"clearMeterDataCheckBox", clearAllQuestion, clearTitle, 0x100, true},
    {"clearDmdDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear demand data of meter?"),
     clearTitle, 0x01, false},
    {"clearEnergyDataCheckBox", clearEnergyQuestion, clearTitle, 0x02, true},
    {"clearEventLogofProgramCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of programme?"),
     clearTitle, 0x04, true},
    {"clearEventLogofOpeningMeterCoverCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of opening meter cover?"),
     clearTitle, 0x08, true},
    {"clearEventLogofDmdheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of demand?"),
     clearTitle, 0x10, true},
};

// The compact page offers only the all-data and energy clears, and the energy clear has its own
// title.
const ClearCommand generalSettings02Clears[] = {
    {"clearMeterDataCheckBox", clearAllQuestion, clearTitle, 0x100, true},
    {"clearEnergyDataCheckBox", clearEnergyQuestion,
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Energy Data"), 0x02, true},
};

// Text 1 is the address write; the rest waits for its acknowledgement. Each is named by the
// form's labels and group titles of what it carries.
const BlockWrite generalSettingsWrites[] = {
    {0, 1, WriteWhen::Always, BlockWriteNames::address},
    {3, 13, WriteWhen::Unsealed, BlockWriteNames::portAndCombinations, true},
    {3, 2, WriteWhen::Sealed, BlockWriteNames::port, true},
    {19, 3, WriteWhen::Always, BlockWriteNames::clearAndDisplay},
    {1, 1, WriteWhen::Always, BlockWriteNames::lineSide},
};

// Same order as the full page, but the unsealed write stops at word 6 (words 3 to 6) because the
// compact page has no Eq fields.
const BlockWrite generalSettings02Writes[] = {
    {0, 1, WriteWhen::Always, BlockWriteNames::address},
    {3, 4, WriteWhen::Unsealed, BlockWriteNames::portAndEpCombi, true},
    {3, 2, WriteWhen::Sealed, BlockWriteNames::port, true},
    {19, 3, WriteWhen::Always, BlockWriteNames::clearAndDisplay},
    {1, 1, WriteWhen::Always, BlockWriteNames::lineSide},
};

// The display items, the combination groups and the line-side controls show only with the Chinese
// display. The English display-item group shows only with the English display.
const VisibilityRule generalSettingsVisibility[] = {
    {"displayparaGroupBox", ShownWhen::ChineseDisplay},
    {"Ep_combiGroupBox", ShownWhen::ChineseDisplay},
    {"Eq_combi1GroupBox", ShownWhen::ChineseDisplay},
    {"Eq_combi2GroupBox", ShownWhen::ChineseDisplay},
    {"linesideLabel", ShownWhen::ChineseDisplay},
    {"linesideComboBox", ShownWhen::ChineseDisplay},
    {"displayparaEGroupBox", ShownWhen::EnglishDisplay},
};

// Group names here use a capital P (displayParaGroupBox), matching the compact form and its scan
// sets.
const VisibilityRule generalSettings02Visibility[] = {
    {"Ep_combiGroupBox", ShownWhen::ChineseDisplay},
    {"displayParaGroupBox", ShownWhen::ChineseDisplay},
    {"linesideLabel", ShownWhen::ChineseDisplay},
    {"linesideComboBox", ShownWhen::ChineseDisplay},
    {"displayParaEGroupBox", ShownWhen::EnglishDisplay},
};

// The group "GeneralSettings" in the order the full page writes and reads it.
const SettingKey generalSettingsKeys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "1"},
    {"485Baudrate", SettingKind::ItemText, "RS485BaudRateComboBox", "19200"},
    {"485parity", SettingKind::Index, "RS485ParityComboBox", "0"},
    {"ChoseofLineSide", SettingKind::Index, "linesideComboBox", "0"},
    {"EpImpCombiDefinition", SettingKind::Index, "EpImpCombiDefinitionComboBox", "0"},
    {"EpExpCombiDefinition", SettingKind::Index, "EpExpCombiDefinitionComboBox", "0"},
    {"EqCombi1Q1", SettingKind::Index, "EqCombi1Q1ComboBox", "0"},
    {"EqCombi1Q2", SettingKind::Index, "EqCombi1Q2ComboBox", "0"},
    {"EqCombi1Q3", SettingKind::Index, "EqCombi1Q3ComboBox", "0"},
    {"EqCombi1Q4", SettingKind::Index, "EqCombi1Q4ComboBox", "0"},
    {"EqCombi2Q1", SettingKind::Index, "EqCombi2Q1ComboBox", "0"},
    {"EqCombi2Q2", SettingKind::Index, "EqCombi2Q2ComboBox", "0"},
    {"EqCombi2Q3", SettingKind::Index, "EqCombi2Q3ComboBox", "0"},
    {"EqCombi2Q4", SettingKind::Index, "EqCombi2Q4ComboBox", "0"},
    {"PulseEp", SettingKind::Flag, "EpEnergyPulseRadioButton", "true"},
    {"PulseEq", SettingKind::Flag, "EqEnergyPulseRadioButton", "false"},
    {"DmdComputeMode", SettingKind::Index, "dmdComputeModeComboBox", "0"},
    {"DmdComputePeriod", SettingKind::Number, "dmdComputePeriodSpinBox", "15"},
    {"DmdComputeSlidTime", SettingKind::Number, "dmdComputeSlidingTimeSpinBox", "1"},
    {"VARCalculationT", SettingKind::Flag, "VARCalculationMethod1RadioButton", "true"},
    {"VARCalculationG", SettingKind::Flag, "VARCalculationMethod2RadioButton", "false"},
    {"ConventionIEC", SettingKind::Flag, "IECRadioButton", "true"},
    {"ConventionIEEE", SettingKind::Flag, "IEEERadioButton", "false"},
    {"OptionsofSeals", SettingKind::Flag, "deviceClockTouRelatedCheckBox", "false"},
    {"EpCombiR1-4", SettingKind::Flag, "EpCombiR14CheckBox", "false"},
    {"EpImp", SettingKind::Flag, "EpImpCheckBox", "false"},
    {"EpImpR1-4", SettingKind::Flag, "EpImpR14heckBox", "false"},
    {"EpExp", SettingKind::Flag, "EpExpCheckBox", "false"},
    {"EpExpR1-4", SettingKind::Flag, "EpExpR14CheckBox", "false"},
    {"EqCombi1R1-4", SettingKind::Flag, "EqCombi1R14CheckBox", "false"},
    {"EqCombi2", SettingKind::Flag, "EqCombi2CheckBox", "false"},
    {"EqCombi2R1-4", SettingKind::Flag, "EqCombi2R14CheckBox", "false"},
    {"EqQ1-4", SettingKind::Flag, "EqQ14CheckBox", "false"},
    {"VAImp", SettingKind::Flag, "VAImpCheckBox", "false"},
    {"VAExp", SettingKind::Flag, "VAExpCheckBox", "false"},
    {"Volts", SettingKind::Flag, "VoltsCheckBox", "false"},
    {"IA", SettingKind::Flag, "IACheckBox", "false"},
    {"WattTotal", SettingKind::Flag, "WattTCheckBox", "false"},
    {"VARTotal", SettingKind::Flag, "VARTCheckBox", "false"},
    {"VATotal", SettingKind::Flag, "VATCheckBox", "false"},
    {"PwrFactorTotal", SettingKind::Flag, "PwrFTCheckBox", "false"},
    {"Frequency", SettingKind::Flag, "frequencyCheckBox", "false"},
    {"CurrentDmdWatt", SettingKind::Flag, "curDmdWattCheckBox", "false"},
    {"CurrentDmdVAR", SettingKind::Flag, "curDmdVARCheckBox", "false"},
    {"CurrentDmdVA", SettingKind::Flag, "curDmdVACheckBox", "false"},
    {"CurrentDmdI", SettingKind::Flag, "curDmdI13CheckBox", "false"},
    {"CurrentTime", SettingKind::Flag, "curTimeCheckBox", "false"},
    {"CurrentDate", SettingKind::Flag, "curDateCheckBox", "false"},
    {"Ep_totalT14English", SettingKind::Flag, "Ep_totalT14CheckBox", "false"},
    {"Ep_netEnglish", SettingKind::Flag, "Ep_netCheckBox", "false"},
    {"Ep_netT14English", SettingKind::Flag, "Ep_netT14CheckBox", "false"},
    {"Ep_impEnglish", SettingKind::Flag, "Ep_impCheckBox", "false"},
    {"Ep_impT14English", SettingKind::Flag, "Ep_impT14CheckBox", "false"},
    {"Ep_expEnglish", SettingKind::Flag, "Ep_expCheckBox", "false"},
    {"Ep_expT14English", SettingKind::Flag, "Ep_expT14CheckBox", "false"},
    {"Eq_totalT14English", SettingKind::Flag, "Eq_totalT14CheckBox", "false"},
    {"Eq_netEnglish", SettingKind::Flag, "Eq_netCheckBox", "false"},
    {"Eq_netT14English", SettingKind::Flag, "Eq_netT14CheckBox", "false"},
    {"Eq_impEnglish", SettingKind::Flag, "Eq_impCheckBox", "false"},
    {"Eq_impT14English", SettingKind::Flag, "Eq_impT14CheckBox", "false"},
    {"Eq_expEnglish", SettingKind::Flag, "Eq_expCheckBox", "false"},
    {"Eq_expT14English", SettingKind::Flag, "Eq_expT14CheckBox", "false"},
    {"EsEnglish", SettingKind::Flag, "EsCheckBox", "false"},
    {"VoltsEnglish", SettingKind::Flag, "VoltsECheckBox", "false"},
    {"IEnglish", SettingKind::Flag, "IAECheckBox", "false"},
    {"WattEnglish", SettingKind::Flag, "WattECheckBox", "false"},
    {"VAREnglish", SettingKind::Flag, "VARECheckBox", "false"},
    {"VAEnglish", SettingKind::Flag, "VAECheckBox", "false"},
    {"PwrFactorEnglish", SettingKind::Flag, "PwrFECheckBox", "false"},
    {"FrequencyEnglish", SettingKind::Flag, "frequencyECheckBox", "false"},
    {"CurrentDmdWattEnglish", SettingKind::Flag, "curDmdWattECheckBox", "false"},
    {"CurrentDmdVAREnglish", SettingKind::Flag, "curDmdVARECheckBox", "false"},
    {"CurrentDmdVAEnglish", SettingKind::Flag, "curDmdVAECheckBox", "false"},
    {"CurrentDmdIEnglish", SettingKind::Flag, "curDmdIECheckBox", "false"},
    {"CurrentTimeEnglish", SettingKind::Flag, "curTimeECheckBox", "false"},
    {"CurrentDateEnglish", SettingKind::Flag, "curDateECheckBox", "false"},
};

// The same group as the compact page writes and reads it.
const SettingKey generalSettings02Keys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "1"},
    {"485Baudrate", SettingKind::ItemText, "RS485BaudRateComboBox", "19200"},
    {"485parity", SettingKind::Index, "RS485ParityComboBox", "0"},
    {"ChoseofLineSide", SettingKind::Index, "linesideComboBox", "0"},
    {"EpImpCombiDefinition", SettingKind::Index, "EpImpCombiDefinitionComboBox", "0"},
    {"EpExpCombiDefinition", SettingKind::Index, "EpExpCombiDefinitionComboBox", "0"},
    {"EpImp", SettingKind::Flag, "EpImpCheckBox", "false"},
    {"EpExp", SettingKind::Flag, "EpExpCheckBox", "false"},
    {"Volts", SettingKind::Flag, "Volts13NCheckBox", "false"},
    {"IA", SettingKind::Flag, "I13ACheckBox", "false"},
    {"WattTotal", SettingKind::Flag, "WattTCheckBox", "false"},
    {"Frequency", SettingKind::Flag, "frequencyCheckBox", "false"},
    {"Ep_netEnglish", SettingKind::Flag, "Ep_netCheckBox", "false"},
    {"Ep_impEnglish", SettingKind::Flag, "Ep_impCheckBox", "false"},
    {"Ep_expEnglish", SettingKind::Flag, "Ep_expCheckBox", "false"},
    {"VoltsEnglish", SettingKind::Flag, "VoltsECheckBox", "false"},
    {"IEnglish", SettingKind::Flag, "IECheckBox", "false"},
    {"WattEnglish", SettingKind::Flag, "WattECheckBox", "false"},
    {"FrequencyEnglish", SettingKind::Flag, "frequencyECheckBox", "false"},
};

// Block words 20 and 21 hold the display items; 19 is the clear command word.
constexpr std::array<int, 2> scanWords = {20, 21};
constexpr int clearWord = 19;
// A wiring word of -1 means this block has none; no field here names one.
constexpr int noWiring = -1;

// The full layout names both scan sets with their select-all boxes, the Ep and Eq combination
// formulas, and the demand mode and sliding-time widgets. Its seal notice covers several
// parameters.
const GeneralSettingsLayout generalSettingsTable = {
    0x0200,
    22,
    generalSettingsFields,
    noWiring,
    scanWords,
    {ScanSet{"displayparaGroupBox", "selectAllCheckBox", iecScanItems},
     ScanSet{"displayparaEGroupBox", "selectAllECheckBox", englishScanItems}},
    clearWord,
    generalSettingsClears,
    true,
    generalSettingsWrites,
    generalSettingsVisibility,
    epEqCombiFormulas(),
    "dmdComputeModeComboBox",
    "dmdComputeSlidingTimeSpinBox",
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Some parameters can't be set under seal status!"),
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Success"),
    "GeneralSettings",
    generalSettingsKeys,
    Orvex5100::makeInputPassword,
    Orvex5100::makeChangePassword,
};

// The compact layout passes null for the select-all boxes and the demand widgets, uses only the Ep
// formulas, and sets false where the full layout sets true. It alone sets the three trailing
// members.
const GeneralSettingsLayout generalSettings02Table = {
    0x0200,
    22,
    generalSettings02Fields,
    noWiring,
    scanWords,
    {ScanSet{"displayParaGroupBox", nullptr, iecScanItems02},
     ScanSet{"displayParaEGroupBox", nullptr, englishScanItems02}},
    clearWord,
    generalSettings02Clears,
    false,
    generalSettings02Writes,
    generalSettings02Visibility,
    epCombiFormulas(),
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Ep_combi Definition can't be set under seal status!"),
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Success"),
    "GeneralSettings",
    generalSettings02Keys,
    Orvex5100::makeInputPassword,
    Orvex5100::makeChangePassword,
    0x0107, // seal status
    0,      // the address goes out in its block word
    true,   // the seal notice in a question box
};

} // namespace

namespace Orvex5100 {

// Both accessors return namespace-scope tables by reference, so the reference stays valid for the
// whole run.
const GeneralSettingsLayout &generalSettingsLayout()
{
    return generalSettingsTable;
}

const GeneralSettingsLayout &generalSettings02Layout()
{
    return generalSettings02Table;
}

} // namespace Orvex5100
