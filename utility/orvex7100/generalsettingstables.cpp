/*
 * Describes the general settings block the way its two pages use it, as data only. Each field ties
 * a word of the block (its first number) to form widgets and a value kind. The scan items tie bits
 * of two scan words to check boxes, and the clears tie bits of the clear word to check boxes. The
 * block writes group word ranges by seal state, and the setting keys give saved names and
 * defaults. Every set is gathered into one GeneralSettingsLayout per page, and the two accessors
 * at the end hand those out. All tables refer to form widgets by name strings, so renaming a
 * widget means changing each string that names it.
 */
#include "generalsettingstables.h"

#include "combiformulas.h"
#include "dialogs.h"

#include <QtGlobal>

namespace {

// Code list of the Coded line-side field on word 1, one entry per position. Word 1 has its own
// one-word write, made after the address write.
const quint32 lineSideCodes[] = {0, 0xAA};

// The fields both pages show.
const BlockField addressField = {0, BlockFieldKind::Spin, {"addressSpinBox"}};
const BlockField lineSideField = {
    1, BlockFieldKind::Coded, {"lineSideComboBox"}, nullptr, lineSideCodes};
// Baud rate and parity sit in words 3 and 4. These are the only words the Sealed port write
// covers, so a sealed meter still gets them.
const BlockField baudField = {3, BlockFieldKind::NumberText, {"RS485BaudRateComboBox"}};
const BlockField parityField = {4, BlockFieldKind::Index, {"RS485ParityComboBox"}};
// One Combi field can drive several combo boxes. Word 6 feeds the import and export Ep
// combinations, and words 7 and 8 feed four quadrant boxes each in the full field list.
const BlockField epCombiField = {
    6, BlockFieldKind::Combi, {"EpImpCombiDefinitionComboBox", "EpExpCombiDefinitionComboBox"}};
// Word 16 goes into a label. No block write of either page covers word 16, so it only travels from
// the meter to the form.
const BlockField permissionField = {16, BlockFieldKind::Permission, {"currentAuthorityLabel"}};
// Carries no widget names. The layout's scan words and scan item lists decide which check boxes
// words 20 and 21 reach.
const BlockField scanField = {20, BlockFieldKind::ScanItems, {}};
// Word 23 is also the layout's wiring word. Its two radio buttons are saved as the separate Flag
// keys 3LN and 2LL.
const BlockField wiringField = {
    23, BlockFieldKind::RadioPair, {"LN3RadioButton", "LL2RadioButton"}};
// CT1 and CT2 take one word each, 24 and 25. PT1 takes two words, 26 and 27, as a 32-bit tenths
// value, so PT2 starts at 28.
const BlockField ct1Field = {
    24, BlockFieldKind::Integer, {"CT1LineEdit"}, QT_TRANSLATE_NOOP("GeneralSettingsPage", "CT1")};
const BlockField ct2Field = {
    25, BlockFieldKind::Integer, {"CT2LineEdit"}, QT_TRANSLATE_NOOP("GeneralSettingsPage", "CT2")};
// PT1 is read with a unit behind the number dropped ("50 V"); PT2 is not.
const BlockField pt1Field = {26,
                             BlockFieldKind::Tenths32,
                             {"PT1LineEdit"},
                             QT_TRANSLATE_NOOP("GeneralSettingsPage", "PT1"),
                             {},
                             true};
// PT2 is a 16-bit tenths value in word 28 alone. Its saved default "50.0" has one decimal, the
// same form as PT1's.
const BlockField pt2Field = {
    28, BlockFieldKind::Tenths16, {"PT2LineEdit"}, QT_TRANSLATE_NOOP("GeneralSettingsPage", "PT2")};
// Word 31 is written on its own as the last write of both pages.
const BlockField sealComponentField = {
    31, BlockFieldKind::RadioPair, {"sealMeterCoverRadioButton", "sealButtonRadioButton"}};
// Word 5 has no widget. It is listed between parity and the Ep combination so that both field
// lists stay in word order. The unsealed port writes starting at word 3 span it.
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
    {22, BlockFieldKind::RadioPair, {"PrimarySideRadioButton", "secondarySideRadioButton"}},
    wiringField,
    ct1Field,
    ct2Field,
    pt1Field,
    pt2Field,
    sealComponentField,
};

// The smaller page keeps words 0-6, 16, 20-28 and 31. It drops words 7-15 (Eq combinations, pulse,
// demand, VAR method, convention and word 15). Its primary-side radio button's name starts in
// lower case.
const BlockField generalSettings02Fields[] = {
    addressField,
    lineSideField,
    baudField,
    parityField,
    reservedField,
    epCombiField,
    permissionField,
    scanField,
    {22, BlockFieldKind::RadioPair, {"primarySideRadioButton", "secondarySideRadioButton"}},
    wiringField,
    ct1Field,
    ct2Field,
    pt1Field,
    pt2Field,
    sealComponentField,
};

// Display items of a meter with a Chinese display, then of one with an English display.
const ScanItem chineseScanItems[] = {
    {0, 0, "EpCombiR14CheckBox"},
    {0, 1, "EpImpCheckBox"},
    {0, 2, "EpImpR14heckBox"},
    {0, 3, "EpExpCheckBox"},
    {0, 4, "EpExpR14CheckBox"},
    {0, 5, "EqCombi1R14CheckBox"},
    {0, 6, "EqCombi2CheckBox"},
    {0, 7, "EqCombi2R14CheckBox"},
    {0, 8, "EqQ14CheckBox"},
    {0, 9, "VAImpCheckBox"},
    {0, 10, "VAExpCheckBox"},
    {0, 11, "Volts13NCheckBox"},
    {0, 12, "I13ACheckBox"},
    {0, 13, "WattTCheckBox"},
    {0, 14, "WattSplitPhaseCheckBox", true},
    {0, 15, "VARTCheckBox"},
    {1, 0, "VARSplitPhaseCheckBox", true},
    {1, 1, "VATCheckBox"},
    {1, 2, "VASplitPhaseCheckBox", true},
    {1, 3, "PwrFTCheckBox"},
    {1, 4, "PwrFSplitCheckBox", true},
    {1, 5, "frequencyCheckBox"},
    {1, 6, "curDmdWattCheckBox"},
    {1, 7, "curDmdVARCheckBox"},
    {1, 8, "curDmdVACheckBox"},
    {1, 9, "curDmdI13CheckBox"},
    {1, 10, "curTimeCheckBox"},
    {1, 11, "curDateCheckBox"},
};

// Each item is {scan word, bit, check box}. Scan word 0 is block word 20 and 1 is word 21 through
// scanWords, so {1, 9, ...} is bit 9 of word 21. The Chinese list fills all 16 bits of word 20 and
// bits 0-11 of word 21 (28 items), and this one fills all 32 bits. Items marked true are the
// split-phase or per-phase ones.
const ScanItem englishScanItems[] = {
    {0, 0, "Ep_totalT14CheckBox"},   {0, 1, "Ep_netCheckBox"},      {0, 2, "Ep_netT14CheckBox"},
    {0, 3, "Ep_impCheckBox"},        {0, 4, "Ep_impT14CheckBox"},   {0, 5, "Ep_expCheckBox"},
    {0, 6, "Ep_expT14CheckBox"},     {0, 7, "Eq_totalT14CheckBox"}, {0, 8, "Eq_netCheckBox"},
    {0, 9, "Eq_netT14CheckBox"},     {0, 10, "Eq_impCheckBox"},     {0, 11, "Eq_impT14CheckBox"},
    {0, 12, "Eq_expCheckBox"},       {0, 13, "Eq_expT14CheckBox"},  {0, 14, "EsCheckBox"},
    {0, 15, "Volts13NECheckBox"},    {1, 0, "I13AECheckBox"},       {1, 1, "WattTECheckBox"},
    {1, 2, "Watt13ECheckBox", true}, {1, 3, "VARTECheckBox"},       {1, 4, "VAR13ECheckBox", true},
    {1, 5, "VATECheckBox"},          {1, 6, "VA13ECheckBox", true}, {1, 7, "PwrFTECheckBox"},
    {1, 8, "PwrF13ECheckBox", true}, {1, 9, "frequeryECheckBox"},   {1, 10, "curDmdWattECheckBox"},
    {1, 11, "curDmdVARECheckBox"},   {1, 12, "curDmdVAECheckBox"},  {1, 13, "curDmdI13ECheckBox"},
    {1, 14, "curTimeECheckBox"},     {1, 15, "curDateECheckBox"},
};

// The smaller page's Chinese items keep the bit positions of the full list; for example, frequency
// stays at scan word 1, bit 5. Both pages therefore read the same meter bits in the same way.
const ScanItem chineseScanItems02[] = {
    {0, 1, "EpImpCheckBox"},     {0, 3, "EpExpCheckBox"},  {0, 11, "Volts13NCheckBox"},
    {0, 12, "I13ACheckBox"},     {0, 13, "WattTCheckBox"}, {0, 14, "WattSplitPhaseCheckBox", true},
    {1, 5, "frequencyCheckBox"},
};

// The check box names differ from the full English list, but the bits match. For example, volts is
// scan word 0, bit 15, and frequency is scan word 1, bit 9.
const ScanItem englishScanItems02[] = {
    {0, 1, "Ep_netCheckBox"},       {0, 3, "Ep_impCheckBox"},     {0, 5, "Ep_expCheckBox"},
    {0, 15, "volts13CheckBox"},     {1, 0, "I13CheckBox"},        {1, 1, "watt_totalCheckBox"},
    {1, 2, "watt13CheckBox", true}, {1, 9, "frequencyECheckBox"},
};

// Each clear is {check box, question, title, bit}. The bits 0x01 to 0x10 and 0x100 go into the
// clear word 19, which travels in the ten-word write starting at word 19. The last value is false
// only for the demand clear.
const ClearCommand generalSettingsClears[] = {
    {"clearMeterDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear all data of meter?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x100, true},
    {"clearDmdDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear demand data of meter?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x01, false},
    {"clearEnergyDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear energy data of meter?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x02, true},
    {"clearEventLogofProgramCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of programme?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x04, true},
    {"clearEventLogofOpeningMeterCoverCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of opening meter cover?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x08, true},
    {"clearEventLogofDmdheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of demand?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x10, true},
};

// Only two of the six clears remain on the smaller page, with the same bits 0x100 and 0x02. Here
// the energy clear has a title of its own.
const ClearCommand generalSettings02Clears[] = {
    {"clearMeterDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear all data of meter?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data"), 0x100, true},
    {"clearEnergyDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear energy data of meter?"),
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Energy Data"), 0x02, true},
};

// What the last writes carry, by the forms' labels and group titles.
const char *const displayAndWiringName =
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data, Display Scan Parameters, "
                                             "Measurement Side, Wiring Method, CT1, CT2, PT1, PT2");
// These name writes both pages share. The ten words from 19 are the clear word 19, scan words
// 20-21, side 22, wiring 23, CT 24-25, PT1 26-27 and PT2 28. Word 31 is written alone.
const char *const sealComponentName = QT_TRANSLATE_NOOP("GeneralSettingsPage", "Seal Component");

// Text 1 is the address write; the rest waits for its acknowledgement.
const BlockWrite generalSettingsWrites[] = {
    {0, 1, WriteWhen::Always, BlockWriteNames::address},
    {3, 13, WriteWhen::Unsealed, BlockWriteNames::portAndCombinations, true},
    {3, 2, WriteWhen::Sealed, BlockWriteNames::port, true},
    {19, 10, WriteWhen::Always, displayAndWiringName},
    {1, 1, WriteWhen::Always, BlockWriteNames::lineSide},
    {31, 1, WriteWhen::Always, sealComponentName},
};

// Differs from the full page's list only in the unsealed port write: 4 words from word 3 (baud,
// parity, reserved word 5, Ep combination word 6) instead of the 13 words 3-15. In both lists the
// seal state picks either the Unsealed or the Sealed port row, so a sealed meter gets only words 3
// and 4.
const BlockWrite generalSettings02Writes[] = {
    {0, 1, WriteWhen::Always, BlockWriteNames::address},
    {3, 4, WriteWhen::Unsealed, BlockWriteNames::portAndEpCombi, true},
    {3, 2, WriteWhen::Sealed, BlockWriteNames::port, true},
    {19, 10, WriteWhen::Always, displayAndWiringName},
    {1, 1, WriteWhen::Always, BlockWriteNames::lineSide},
    {31, 1, WriteWhen::Always, sealComponentName},
};

// Rows that both visibility tables end with. The wiring, side and CT/PT widgets depend on the HF
// variant, and the seal group has a condition of its own. Editing this macro changes both pages.
#define HF_ONLY_ROWS                                                                               \
    {"wiringMethodGroupBox", ShownWhen::VariantHF},                                                \
        {"measurementSideGroupBox", ShownWhen::VariantHF}, {"CT1", ShownWhen::VariantHF},          \
        {"CT2", ShownWhen::VariantHF}, {"PT1", ShownWhen::VariantHF},                              \
        {"PT2", ShownWhen::VariantHF}, {"CT1LineEdit", ShownWhen::VariantHF},                      \
        {"CT2LineEdit", ShownWhen::VariantHF}, {"PT1LineEdit", ShownWhen::VariantHF},              \
        {"PT2LineEdit", ShownWhen::VariantHF},                                                     \
    {                                                                                              \
        "sealComponentGroupBox", ShownWhen::SealComponent                                          \
    }

// Widget names differ in case between the two pages (linesideLabel here, lineSideLabel on the
// smaller page), so each table matches only its own form.
const VisibilityRule generalSettingsVisibility[] = {
    {"EpCombidefineGroupBox", ShownWhen::ChineseDisplay},
    {"EqCombi1defineGroupBox", ShownWhen::ChineseDisplay},
    {"EqCombi2defineGroupBox", ShownWhen::ChineseDisplay},
    {"scanParaGroupBox", ShownWhen::ChineseDisplay},
    {"scanParaEGroupBox", ShownWhen::EnglishDisplay},
    {"linesideLabel", ShownWhen::LineSide},
    {"lineSideComboBox", ShownWhen::LineSide},
    HF_ONLY_ROWS,
};

// Only the Ep combination group appears here, since the smaller field list has no Eq combination
// fields.
const VisibilityRule generalSettings02Visibility[] = {
    {"EpCombiDefineGroupBox", ShownWhen::ChineseDisplay},
    {"scanparChineseGroupBox", ShownWhen::ChineseDisplay},
    {"scanParaEnglishGroupBox", ShownWhen::EnglishDisplay},
    {"lineSideLabel", ShownWhen::LineSide},
    {"lineSideComboBox", ShownWhen::LineSide},
    HF_ONLY_ROWS,
};

// The group "GeneralSettings" in the order the pages write and read it.
const SettingKey generalSettingsKeys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "1"},
    {"485Baudrate", SettingKind::ItemText, "RS485BaudRateComboBox", "19200"},
    {"485parity", SettingKind::Index, "RS485ParityComboBox", "0"},
    {"ChoseofLineSide", SettingKind::Index, "lineSideComboBox", "0"},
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
    {"Volts1-3N", SettingKind::Flag, "Volts13NCheckBox", "false"},
    {"I1-3A", SettingKind::Flag, "I13ACheckBox", "false"},
    {"WattTotal", SettingKind::Flag, "WattTCheckBox", "false"},
    {"WattSplit-phase", SettingKind::Flag, "WattSplitPhaseCheckBox", "false"},
    {"VARTotal", SettingKind::Flag, "VARTCheckBox", "false"},
    {"VARSplit-phase", SettingKind::Flag, "VARSplitPhaseCheckBox", "false"},
    {"VATotal", SettingKind::Flag, "VATCheckBox", "false"},
    {"VASplit-phase", SettingKind::Flag, "VASplitPhaseCheckBox", "false"},
    {"PwrFactorTotal", SettingKind::Flag, "PwrFTCheckBox", "false"},
    {"PwrFactorSplit-phase", SettingKind::Flag, "PwrFSplitCheckBox", "false"},
    {"Frequency", SettingKind::Flag, "frequencyCheckBox", "false"},
    {"CurrentDmdWatt", SettingKind::Flag, "curDmdWattCheckBox", "false"},
    {"CurrentDmdVAR", SettingKind::Flag, "curDmdVARCheckBox", "false"},
    {"CurrentDmdVA", SettingKind::Flag, "curDmdVACheckBox", "false"},
    {"CurrentDmdI1-3", SettingKind::Flag, "curDmdI13CheckBox", "false"},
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
    {"Volts1-3NEnglish", SettingKind::Flag, "Volts13NECheckBox", "false"},
    {"I1-3AEnglish", SettingKind::Flag, "I13AECheckBox", "false"},
    {"WattTotalEnglish", SettingKind::Flag, "WattTECheckBox", "false"},
    {"Watt1-3English", SettingKind::Flag, "Watt13ECheckBox", "false"},
    {"VARTotalEnglish", SettingKind::Flag, "VARTECheckBox", "false"},
    {"VAR1-3English", SettingKind::Flag, "VAR13ECheckBox", "false"},
    {"VATotalEnglish", SettingKind::Flag, "VATECheckBox", "false"},
    {"VA1-3English", SettingKind::Flag, "VA13ECheckBox", "false"},
    {"PwrFactorTotalEnglish", SettingKind::Flag, "PwrFTECheckBox", "false"},
    {"PwrFactor1-3English", SettingKind::Flag, "PwrF13ECheckBox", "false"},
    {"FrequencyEnglish", SettingKind::Flag, "frequeryECheckBox", "false"},
    {"CurrentDmdWattEnglish", SettingKind::Flag, "curDmdWattECheckBox", "false"},
    {"CurrentDmdVAREnglish", SettingKind::Flag, "curDmdVARECheckBox", "false"},
    {"CurrentDmdVAEnglish", SettingKind::Flag, "curDmdVAECheckBox", "false"},
    {"CurrentDmdI1-3English", SettingKind::Flag, "curDmdI13ECheckBox", "false"},
    {"CurrentTimeEnglish", SettingKind::Flag, "curTimeECheckBox", "false"},
    {"CurrentDateEnglish", SettingKind::Flag, "curDateECheckBox", "false"},
    {"PrimarySide", SettingKind::Flag, "PrimarySideRadioButton", "false"},
    {"SecondarySide", SettingKind::Flag, "secondarySideRadioButton", "false"},
    {"3LN", SettingKind::Flag, "LN3RadioButton", "false"},
    {"2LL", SettingKind::Flag, "LL2RadioButton", "false"},
    {"CT1", SettingKind::Text, "CT1LineEdit", "1"},
    {"CT2", SettingKind::Text, "CT2LineEdit", "1"},
    {"PT1", SettingKind::Text, "PT1LineEdit", "50.0"},
    {"PT2", SettingKind::Text, "PT2LineEdit", "50.0"},
    {"SealMeterCover", SettingKind::Flag, "sealMeterCoverRadioButton", "false"},
    {"SealButton", SettingKind::Flag, "sealButtonRadioButton", "false"},
};

// The group "GeneralSettings" in the order the pages write and read it.
const SettingKey generalSettings02Keys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "1"},
    {"485Baudrate", SettingKind::ItemText, "RS485BaudRateComboBox", "19200"},
    {"485parity", SettingKind::Index, "RS485ParityComboBox", "0"},
    {"ChoseofLineSide", SettingKind::Index, "lineSideComboBox", "0"},
    {"EpImpCombiDefinition", SettingKind::Index, "EpImpCombiDefinitionComboBox", "0"},
    {"EpExpCombiDefinition", SettingKind::Index, "EpExpCombiDefinitionComboBox", "0"},
    {"EpImp", SettingKind::Flag, "EpImpCheckBox", "false"},
    {"EpExp", SettingKind::Flag, "EpExpCheckBox", "false"},
    {"Volts1-3N", SettingKind::Flag, "Volts13NCheckBox", "false"},
    {"I1-3A", SettingKind::Flag, "I13ACheckBox", "false"},
    {"WattTotal", SettingKind::Flag, "WattTCheckBox", "false"},
    {"WattSplit-phase", SettingKind::Flag, "WattSplitPhaseCheckBox", "false"},
    {"Frequency", SettingKind::Flag, "frequencyCheckBox", "false"},
    {"Ep_netEnglish", SettingKind::Flag, "Ep_netCheckBox", "false"},
    {"Ep_impEnglish", SettingKind::Flag, "Ep_impCheckBox", "false"},
    {"Ep_expEnglish", SettingKind::Flag, "Ep_expCheckBox", "false"},
    {"Volts1-3NEnglish", SettingKind::Flag, "volts13CheckBox", "false"},
    {"I1-3AEnglish", SettingKind::Flag, "I13CheckBox", "false"},
    {"WattTotalEnglish", SettingKind::Flag, "watt_totalCheckBox", "false"},
    {"Watt1-3English", SettingKind::Flag, "watt13CheckBox", "false"},
    {"FrequencyEnglish", SettingKind::Flag, "frequencyECheckBox", "false"},
    {"PrimarySide", SettingKind::Flag, "primarySideRadioButton", "false"},
    {"SecondarySide", SettingKind::Flag, "secondarySideRadioButton", "false"},
    {"3LN", SettingKind::Flag, "LN3RadioButton", "false"},
    {"2LL", SettingKind::Flag, "LL2RadioButton", "false"},
    {"CT1", SettingKind::Text, "CT1LineEdit", "1"},
    {"CT2", SettingKind::Text, "CT2LineEdit", "1"},
    {"PT1", SettingKind::Text, "PT1LineEdit", "50.0"},
    {"PT2", SettingKind::Text, "PT2LineEdit", "50.0"},
    {"SealMeterCover", SettingKind::Flag, "sealMeterCoverRadioButton", "false"},
    {"SealButton", SettingKind::Flag, "sealButtonRadioButton", "false"},
};

// Block words 20 and 21 hold the display items; 19 is the clear command word; 23 the wiring.
constexpr int wiringWord = 23;
// The first number of a ScanItem picks one of these two words: 0 gives word 20, 1 gives word 21.
constexpr std::array<int, 2> scanWords = {20, 21};
// Word 19 has no BlockField. It is built from the clear check boxes and sent in one write with the
// scan and wiring words.
constexpr int clearWord = 19;

// The fields run from word 0 to word 31. The two select-all check boxes, the demand mode and
// sliding-time widgets, and the Ep and Eq combination formulas are given only to this page.
const GeneralSettingsLayout generalSettingsTable = {
    0x0200,
    32,
    generalSettingsFields,
    wiringWord,
    scanWords,
    {ScanSet{"scanParaGroupBox", "selectAllCheckBox", chineseScanItems},
     ScanSet{"scanParaEGroupBox", "selectAllECheckBox", englishScanItems}},
    clearWord,
    generalSettingsClears,
    true,
    generalSettingsWrites,
    generalSettingsVisibility,
    epEqCombiFormulas(),
    "dmdComputeModeComboBox",
    "dmdComputeSlidingTimeSpinBox",
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Some parameters can't be set under seal status!"),
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "success"),
    "GeneralSettings",
    generalSettingsKeys,
    Orvex7100::makeInputPassword,
    Orvex7100::makeChangePassword,
};

// Passes nullptr where the smaller form has no widget: no select-all boxes, and no demand mode or
// sliding-time widgets, matching a field list without words 10-12. The group "GeneralSettings" and
// the shared key names are those of the full page, so both pages save and load the same stored
// values.
const GeneralSettingsLayout generalSettings02Table = {
    0x0200,
    32,
    generalSettings02Fields,
    wiringWord,
    scanWords,
    {ScanSet{"scanparChineseGroupBox", nullptr, chineseScanItems02},
     ScanSet{"scanParaEnglishGroupBox", nullptr, englishScanItems02}},
    clearWord,
    generalSettings02Clears,
    false,
    generalSettings02Writes,
    generalSettings02Visibility,
    epCombiFormulas(),
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "some parameters can't be set under seal status!"),
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Success"),
    "GeneralSettings",
    generalSettings02Keys,
    Orvex7100::makeInputPassword,
    Orvex7100::makeChangePassword,
};

} // namespace

namespace Orvex7100 {

// Returns a reference to a file-scope table, which stays valid for the program's whole run. The
// page factory hands it to the GeneralSettings page.
const GeneralSettingsLayout &generalSettingsLayout()
{
    return generalSettingsTable;
}

// Same for the smaller page's table, which the GeneralSettings02 page receives.
const GeneralSettingsLayout &generalSettings02Layout()
{
    return generalSettings02Table;
}

} // namespace Orvex7100
