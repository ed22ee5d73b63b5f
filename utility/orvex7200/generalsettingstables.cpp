/*
 * Describes the Orvex 7200 general settings block as constant tables for GeneralSettingsPage. The
 * tables cover which block word fills which widget and how it is read, the scan-item bits with
 * their wiring rules, the meter clear commands, the block writes by seal state, the widgets hidden
 * by model, and the stored "GeneralSettings" keys with their defaults. All of it is bound into one
 * file-static GeneralSettingsLayout, and generalSettingsLayout() returns a reference to it, so
 * every array has static storage and outlives any page that reads it. The order of each array
 * carries meaning to the page, as the comment on each array says.
 */
#include "generalsettingstables.h"

#include "dialogs.h"

#include <QtGlobal>

namespace {

// In the order a block answer fills the form.
const BlockField fields[] = {
    {0, BlockFieldKind::Spin, {"addressSpinBox"}},
    {1, BlockFieldKind::NumberText, {"RS485BaudRateComboBox"}},
    {2, BlockFieldKind::Index, {"RS485ParityComboBox"}},
    {3, BlockFieldKind::RadioPair, {"EpEnergyPulseRadioButton", "EqEnergyPulseRadioButton"}},
    {4, BlockFieldKind::Index, {"dmdComputeModeComboBox"}},
    {5, BlockFieldKind::Spin, {"dmdComputePeriodSpinBox"}},
    {6, BlockFieldKind::Spin, {"dmdComputeSlidingTimeSpinBox"}},
    {7,
     BlockFieldKind::RadioPair,
     {"VARCalculationMethod1RadioButton", "VARCalculationMethod2RadioButton"}},
    {8, BlockFieldKind::RadioPair, {"IECRadioButton", "IEEERadioButton"}},
    {9,
     BlockFieldKind::Bits,
     {"deviceClockTouRelatedCheckBox", "communicationCheckBox", "runTimeAndLoadTimeCheckBox"}},
    {10, BlockFieldKind::Permission, {"currentAuthorityLabel"}},
    {14, BlockFieldKind::ScanItems, {}},
    {16, BlockFieldKind::RadioPair, {"PrimarySideRadioButton", "secondarySideRadioButton"}},
    {17,
     BlockFieldKind::Radios,
     {"LN3RadioButton", "LL2RadioButton", "LL1RadioButton", "LN1RadioButton"}},
    {19, BlockFieldKind::Integer, {"CT1LineEdit"}, QT_TRANSLATE_NOOP("GeneralSettingsPage", "CT1")},
    {18, BlockFieldKind::NumberText, {"cT2ComboBox"}},
    {20, BlockFieldKind::Integer, {"cTNLineEdit"}, QT_TRANSLATE_NOOP("GeneralSettingsPage", "CTN")},
    {21,
     BlockFieldKind::Tenths16,
     {"PT2LineEdit"},
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "PT2")},
    {22,
     BlockFieldKind::Tenths32,
     {"PT1LineEdit"},
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "PT1"),
     {},
     true},
    {24,
     BlockFieldKind::Integer,
     {"pulseConstantLineEdit"},
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Pulse Constant")},
    {25,
     BlockFieldKind::Integer,
     {"pulseWidthLineEdit"},
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Pulse Width")},
    {26, BlockFieldKind::Index, {"numEnergyComboBox"}},
    {27, BlockFieldKind::Index, {"outputModeComboBox"}},
    {28, BlockFieldKind::Flag, {"wiringCheckCheckBox"}},
};

// Wiring methods: 0 3LN, 1 2LL, 2 1LL, 3 1LN. Items of all three phases are greyed out without
// them and written 0 for 2LL; the phase voltages and the neutral current only for 2LL.
constexpr quint16 wiring2LL = 1u << 1;
// Each wiring rule mask holds one bit per wiring method, bit n for method n: 2LL, method 1, is
// 0x02, and 1LN, method 3, is 0x08. 3LN and 1LL need no constant because no rule names them.
constexpr quint16 wiring1LN = 1u << 3;
// The first mask is 0x02 | 0x08 = 0x0A, the methods under which these items are greyed out. The
// second is 0x02, the method where they are also written 0. With the wiring word at 3 (1LN), bit
// 0x08 is in the first mask only, so the boxes are greyed but not forced to 0.
const WiringRule threePhases = {wiring2LL | wiring1LN, wiring2LL};
// Greys the items out under 2LL alone; the empty second mask means no wiring method forces their
// bits to 0.
const WiringRule phaseVoltages = {wiring2LL, 0};

// Each entry is a word number (0 or 1), a bit within that word, the check box it drives and an
// optional wiring rule; word 0 uses all sixteen bits and word 1 uses bits 0 to 4. Several boxes
// here, such as Ep_expCheckBox, are also listed as never shown in the visibility table below, yet
// their bits stay mapped. Each of the 21 boxes also has a key among the stored settings.
const ScanItem scanItems[] = {
    {0, 0, "Ep_impT14CheckBox", false, &threePhases},
    {0, 1, "Ep_expCheckBox"},
    {0, 2, "Ep_totalCheckBox"},
    {0, 3, "Ep_netCheckBox"},
    {0, 4, "Eq_expCheckBox"},
    {0, 5, "Eq_totalCheckBox"},
    {0, 6, "Eq_netCheckBox"},
    {0, 7, "Volts13NECheckBox", false, &phaseVoltages},
    {0, 8, "I13AECheckBox"},
    {0, 9, "in_rmsCheckBox", false, &phaseVoltages},
    {0, 10, "WattTECheckBox"},
    {0, 11, "Watt13ECheckBox", false, &threePhases},
    {0, 12, "VARTECheckBox"},
    {0, 13, "VAR13ECheckBox", false, &threePhases},
    {0, 14, "PwrFTECheckBox"},
    {0, 15, "frequeryECheckBox"},
    {1, 0, "temperatureCheckBox"},
    {1, 1, "curTimeECheckBox"},
    {1, 2, "curDateECheckBox"},
    {1, 3, "run_timeCheckBox"},
    {1, 4, "load_timeCheckBox"},
};

// One shared title for all nine confirmation prompts. QT_TRANSLATE_NOOP only marks the text for
// extraction under the GeneralSettingsPage context and leaves it untranslated here, so translation
// has to happen where the prompt is built.
#define CLEAR_TITLE QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data")

// The all-data command first, then the clear command word's bits 0 to 7.
const ClearCommand clears[] = {
    {"clearMeterDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear all data of meter?"),
     CLEAR_TITLE, 0x100, true},
    {"clearDmdDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear demand data of meter?"),
     CLEAR_TITLE, 0x01, false},
    {"clearEnergyDataCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear energy data of meter?"),
     CLEAR_TITLE, 0x02, true},
    {"clearEventLogofProgramCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of program?"),
     CLEAR_TITLE, 0x04, true},
    {"clearEventLogofOpeningMeterCoverCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of opening meter cover?"),
     CLEAR_TITLE, 0x08, true},
    {"clearEventLogofDmdheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Are you sure you want to clear event log of demand?"),
     CLEAR_TITLE, 0x10, true},
    {"cleanEventLogofAlarmCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear event log of alarm?"),
     CLEAR_TITLE, 0x20, true},
    {"clearRunTimeCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear run-time?"),
     CLEAR_TITLE, 0x40, true},
    {"clearLoadTimeCheckBox",
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Are you sure you want to clear load-time?"),
     CLEAR_TITLE, 0x80, true},
};

// The address write first; the port write's acknowledgement moves the library's settings. Each
// is named by the form's labels and group titles of what it carries.
const BlockWrite writes[] = {
    {0, 1, WriteWhen::Always, BlockWriteNames::address},
    {1, 9, WriteWhen::Unsealed,
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Meter Baud Rate, Meter Parity, Energy Pulse Output, Demand, VAR "
                       "Calculation Method, VAR/PF Convention, Non-Standard Seal Options of Seals"),
     true},
    {1, 2, WriteWhen::Sealed, BlockWriteNames::port, true},
    {16, 11, WriteWhen::Unsealed,
     QT_TRANSLATE_NOOP("GeneralSettingsPage",
                       "Measurement Side, Wiring Method, CT1, CT2, CTN, PT1, PT2, Pulse Constant, "
                       "Pulse Width, Number of Energy's Decimal Places")},
    {13, 3, WriteWhen::Always, BlockWriteNames::clearAndDisplay},
    {27, 2, WriteWhen::Always,
     QT_TRANSLATE_NOOP("GeneralSettingsPage", "Output Mode of RO, Wiring Check Enabled")},
};

// The CTN pair is shown from the Orvex 7204 on.
constexpr int ctnModel = 4;

// ctnModel is a model index as numbered in pagetable.h, where the Orvex 7202 is 2. ModelFrom 4
// therefore shows the CTN caption and edit on the Orvex 7204 and 7205 and hides them on the 7202
// and 7203. ShownWhen::Never hides a widget on every model; most of these names still appear in
// the scan items and the stored keys, so their bits and settings stay mapped.
const VisibilityRule visibility[] = {
    {"cTN", ShownWhen::ModelFrom, ctnModel}, {"cTNLineEdit", ShownWhen::ModelFrom, ctnModel},
    {"Ep_expCheckBox", ShownWhen::Never},    {"Ep_totalCheckBox", ShownWhen::Never},
    {"Ep_netCheckBox", ShownWhen::Never},    {"Eq_impCheckBox", ShownWhen::Never},
    {"Eq_expCheckBox", ShownWhen::Never},    {"Eq_totalCheckBox", ShownWhen::Never},
    {"Eq_netCheckBox", ShownWhen::Never},    {"VARTECheckBox", ShownWhen::Never},
    {"VAR13ECheckBox", ShownWhen::Never},    {"PwrFTECheckBox", ShownWhen::Never},
    {"curTimeECheckBox", ShownWhen::Never},  {"curDateECheckBox", ShownWhen::Never},
};

// The group "GeneralSettings" in the order the page writes and reads it.
const SettingKey settingKeys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "1"},
    {"485Baudrate", SettingKind::ItemText, "RS485BaudRateComboBox", "19200"},
    {"485parity", SettingKind::Index, "RS485ParityComboBox", "0"},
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
    {"OptionsofSeals_Comm", SettingKind::Flag, "communicationCheckBox", "false"},
    {"OptionsofSeals_RunTime", SettingKind::Flag, "runTimeAndLoadTimeCheckBox", "false"},
    {"Ep_netEnglish", SettingKind::Flag, "Ep_netCheckBox", "false"},
    {"Ep_totalEnglish", SettingKind::Flag, "Ep_totalCheckBox", "false"},
    {"Ep_impT14English", SettingKind::Flag, "Ep_impT14CheckBox", "false"},
    {"Ep_expEnglish", SettingKind::Flag, "Ep_expCheckBox", "false"},
    {"Eq_netEnglish", SettingKind::Flag, "Eq_netCheckBox", "false"},
    {"Eq_totalEnglish", SettingKind::Flag, "Eq_totalCheckBox", "false"},
    {"Eq_expEnglish", SettingKind::Flag, "Eq_expCheckBox", "false"},
    {"Volts1-3NEnglish", SettingKind::Flag, "Volts13NECheckBox", "false"},
    {"I1-3AEnglish", SettingKind::Flag, "I13AECheckBox", "false"},
    {"In_rms", SettingKind::Flag, "in_rmsCheckBox", "false"},
    {"WattTotalEnglish", SettingKind::Flag, "WattTECheckBox", "false"},
    {"Watt1-3English", SettingKind::Flag, "Watt13ECheckBox", "false"},
    {"VARTotalEnglish", SettingKind::Flag, "VARTECheckBox", "false"},
    {"VAR1-3English", SettingKind::Flag, "VAR13ECheckBox", "false"},
    {"PwrFactorTotalEnglish", SettingKind::Flag, "PwrFTECheckBox", "false"},
    {"FrequencyEnglish", SettingKind::Flag, "frequeryECheckBox", "false"},
    {"Temperature", SettingKind::Flag, "temperatureCheckBox", "false"},
    {"CurrentTimeEnglish", SettingKind::Flag, "curTimeECheckBox", "false"},
    {"CurrentDateEnglish", SettingKind::Flag, "curDateECheckBox", "false"},
    {"run-time", SettingKind::Flag, "run_timeCheckBox", "false"},
    {"load-time", SettingKind::Flag, "load_timeCheckBox", "false"},
    {"PrimarySide", SettingKind::Flag, "PrimarySideRadioButton", "false"},
    {"SecondarySide", SettingKind::Flag, "secondarySideRadioButton", "false"},
    {"3LN", SettingKind::Flag, "LN3RadioButton", "false"},
    {"1LN", SettingKind::Flag, "LN1RadioButton", "false"},
    {"2LL", SettingKind::Flag, "LL2RadioButton", "false"},
    {"1LL", SettingKind::Flag, "LL1RadioButton", "false"},
    {"CT1", SettingKind::Text, "CT1LineEdit", "1"},
    {"CT2", SettingKind::ItemText, "cT2ComboBox", "0"},
    {"CTN", SettingKind::Text, "cTNLineEdit", "0"},
    {"PT1", SettingKind::Text, "PT1LineEdit", "50.0"},
    {"PT2", SettingKind::Text, "PT2LineEdit", "50.0"},
    {"PulseConstant", SettingKind::Text, "pulseConstantLineEdit", "5000"},
    {"PulseWidth", SettingKind::Text, "pulseWidthLineEdit", "100"},
    {"NumberofEnergy_DecimalPlaces", SettingKind::Index, "numEnergyComboBox", "0"},
    {"outputMode", SettingKind::Index, "outputModeComboBox", "0"},
    {"wiringCheck", SettingKind::Flag, "wiringCheckCheckBox", "false"},
};

// The wiring method sits in word 17. The four wiring radios in the fields table are listed in
// method order, 3LN, 2LL, 1LL, 1LN, matching the numbers 0 to 3 that the wiring rule masks test.
constexpr int wiringWord = 17;
// The scan items take two words, 14 and 15; the fields table has a single ScanItems entry at word
// 14 for both.
constexpr std::array<int, 2> scanWords = {14, 15};
// Word 13 holds the clear command bits. The Always write {13, 3} spans words 13 to 15, so the
// clear word goes out together with both scan words.
constexpr int clearWord = 13;

// The block starts at register 0x0200 and has 29 words, 0 to 28, ending with the wiring-check
// flag. Word 17 thus lies at 0x0200 + 0x11 = 0x0211, the register the real-time page reads alone
// for the wiring method. Of the two scan sets, only the second has a group box, a select-all box
// and items; the first is empty. Among the writes, the nine-word write from word 1 is for an
// unsealed meter, and a two-word write from word 1 (baud rate and parity) is for a sealed one. The
// address register 0x1044 lies outside this block.
const GeneralSettingsLayout table = {
    0x0200,
    29,
    fields,
    wiringWord,
    scanWords,
    {ScanSet{nullptr, nullptr, {}}, ScanSet{"scanParaEGroupBox", "selectAllECheckBox", scanItems}},
    clearWord,
    clears,
    true,
    writes,
    visibility,
    {},
    "dmdComputeModeComboBox",
    "dmdComputeSlidingTimeSpinBox",
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Some parameters can't be set under seal status!"),
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "success"),
    "GeneralSettings",
    settingKeys,
    Orvex7200::makeInputPassword,
    Orvex7200::makeChangePassword,
    0x0101,
    0x1044,
};

} // namespace

namespace Orvex7200 {

// Returns the one table above, which is built during static initialisation. The reference
// therefore stays valid for the whole program, and all callers share the same arrays.
const GeneralSettingsLayout &generalSettingsLayout()
{
    return table;
}

} // namespace Orvex7200
