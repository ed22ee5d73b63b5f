// The general settings block of a meter (holding registers from 0x0200) as tables: which word
// feeds which widget and how, the display scan items, the clear commands, the writes of an
// update, which widgets a display or variant hides, the combination formulas. The utilities'
// general settings pages differ only in these tables and their forms; GeneralSettingsPage
// runs them.
#pragma once

#include "settingsfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class ChangePassword;
class FormBinding;
class InputPassword;
class QWidget;

// How one block word is shown and written.
enum class BlockFieldKind {
    Spin,       // spin box value (the box keeps it inside its range)
    Index,      // combo index; a value without an item leaves no selection
    NumberText, // combo item whose text is the word in decimal; written: the item's number
    Coded,      // combo index i stands for codes[i]; another value leaves the combo as it was
    Combi,      // up to four combos on two-bit fields, the first in bits 0-1
    RadioPair,  // 0 checks widgets[0], anything else widgets[1]; written 1 when widgets[1] is
    Radios,     // value i checks widgets[i], another value leaves them; written: the checked one
    Bit0,       // check box on bit 0
    Bits,       // check box widgets[i] on bit i
    Flag,       // check box: any word but 0 checks it; written 1 when checked
    Integer,    // line edit, decimal, a whole number the word holds
    Tenths16,   // line edit with one decimal; the word counts tenths
    Tenths32,   // the same over this word (high half) and the next
    Permission, // label "High" (level 2 or less) or "Low"; never written
    ScanItems,  // the display items of the shown set (both display-item words)
    Zero,       // a word no widget shows, written 0
};

struct BlockField
{
    int word;
    BlockFieldKind kind;
    std::array<const char *, 4> widgets;
    const char *caption = nullptr;       // names the field when a value is refused
    std::span<const quint32> codes = {}; // Coded: code per item
    bool unit = false;                   // Tenths: a unit behind the number ("50 V") is dropped
};

// Whether the field shows a value (written back as read while the form still shows what was
// read) rather than bits of check boxes, which are written as the boxes say (bits without a box
// are 0).
bool holdsValue(BlockFieldKind kind);

// How the wiring method treats a display item: as bit masks over the wiring methods 0 to 15.
struct WiringRule
{
    quint16 disabledFor; // the box is greyed out
    quint16 clearedFor;  // the bit is written 0 whatever the box says
};

// One display item: a check box on a bit of one of the two display-item words.
struct ScanItem
{
    int word; // 0: the first display-item word, 1: the second
    int bit;
    const char *widget;
    bool splitPhase = false; // per-phase item: hidden and not sent for a two-wire connection
    const WiringRule *wiring = nullptr;
};

struct ScanSet
{
    const char *group;     // nullptr: the form has no such set
    const char *selectAll; // nullptr: none
    std::span<const ScanItem> items;
};

struct ClearCommand
{
    const char *widget;
    const char *question; // translated in the GeneralSettingsPage context
    const char *title;
    quint16 value;
    bool guarded; // checking it needs high authority
};

enum class WriteWhen { Always, Unsealed, Sealed };

// A function-10 write of count block words from firstWord.
struct BlockWrite
{
    int firstWord;
    int count;
    WriteWhen when;
    // What it carries, as the form calls it (GeneralSettingsPage context): the write report's
    // name of it.
    const char *name;
    bool serialSettings = false; // its acknowledgement moves the library's port settings
};

// Names of writes, as the general settings forms of several utilities call what they carry.
namespace BlockWriteNames {
inline constexpr const char *address = QT_TRANSLATE_NOOP("GeneralSettingsPage", "Meter Address");
inline constexpr const char *port =
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Meter Baud Rate, Meter Parity");
inline constexpr const char *portAndEpCombi =
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Meter Baud Rate, Meter Parity, Ep_combi Definition");
inline constexpr const char *portAndCombinations =
    QT_TRANSLATE_NOOP("GeneralSettingsPage",
                      "Meter Baud Rate, Meter Parity, Ep_combi Definition, Eq_Combi1 (Demand) "
                      "Definition, Eq_Combi2 (Demand) Definition, Energy Pulse Output, Demand, VAR "
                      "Calculation Method, VAR/PF Convention, Non-Standard Seal Options of Seals");
inline constexpr const char *lineSide =
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Choice of Line Side");
inline constexpr const char *clearAndDisplay =
    QT_TRANSLATE_NOOP("GeneralSettingsPage", "Clear Meter Data, Display Scan Parameters");
} // namespace BlockWriteNames

enum class ShownWhen {
    ChineseDisplay, // display mode flag non-zero
    EnglishDisplay, // flag 0
    LineSide,       // flag non-zero and a variant other than "HF"
    VariantHF,
    SealComponent, // "HF" and a firmware version not below "2.01" (text comparison)
    Never,
    ModelFrom, // model index not below the rule's model
};

struct VisibilityRule
{
    const char *widget;
    ShownWhen when;
    int model = 0;
};

// A label that shows what its combos (Inaction, Plus, Minus) add up to, e.g. "=+Q1-Q3".
struct CombiFormula
{
    const char *label;
    std::array<const char *, 4> combos;
    std::array<const char *, 4> plus; // the piece for "Plus"; nullptr ends the list
    std::array<const char *, 4> minus;
    bool translated;
};

struct GeneralSettingsLayout
{
    quint16 blockStart;
    int blockWords;
    std::span<const BlockField> fields; // the address field first
    int wiringWord;                     // -1: no wiring method
    std::array<int, 2> scanWords;
    std::array<ScanSet, 2> scanSets; // [0] for the Chinese display, [1] for the English one
    int clearWord;
    std::span<const ClearCommand> clears; // the all-data command first
    bool allDataAlwaysAlone; // a ticked all-data box skips the others even when answered No
    std::span<const BlockWrite> writes; // the address write first
    std::span<const VisibilityRule> visibility;
    std::span<const CombiFormula> formulas;
    const char *demandModeCombo;    // nullptr: none
    const char *demandSubIntervals; // enabled only for the rolling window
    const char *sealNotice;         // GeneralSettingsPage context
    const char *passwordChangedTitle;
    const char *settingsGroup;
    std::span<const SettingKey> settingKeys;
    // The utility's password dialogs (its forms, its password register).
    std::unique_ptr<InputPassword> (*makeInputPassword)();
    std::unique_ptr<ChangePassword> (*makeChangePassword)();
    quint16 sealRegister = 0x0107;     // seal status, 10 = sealed
    quint16 addressRegister = 0;       // where the address is written; 0: its block word
    bool sealNoticeAsQuestion = false; // the seal notice in a question box with one OK button
};

// The register the address write goes to.
quint16 addressWriteRegister(const GeneralSettingsLayout &layout);

// Text of a block-word write: address field, ",10", start, count, byte count, the words.
QString blockWriteQuery(int address, quint16 start, std::span<const quint16> words);
// The read of the whole block.
QString blockReadQuery(int address, const GeneralSettingsLayout &layout);

// A line-edit value in register units: a whole number (a fraction of zeros allowed) or, for
// tenths, a plain decimal number rounded half up to one decimal, that its word(s) hold; nothing
// otherwise. Ranges are the meter's to judge.
std::optional<quint32> parseFieldText(const BlockField &field, const QString &text);
// The largest value a line-edit field's word(s) hold, in register units.
quint32 fieldCapacity(const BlockField &field);

// Whether the write belongs to an update of a meter with this seal status.
bool writeApplies(const BlockWrite &write, bool sealed);
// Whether an update of a meter with this seal status writes the block word.
bool wordWritten(const GeneralSettingsLayout &layout, int word, bool sealed);

// The writes of an update in their order, texts with the address field given; the first
// (the address write) is for oldAddress, the rest for newAddress.
QStringList updateQueries(const GeneralSettingsLayout &layout, std::span<const quint16> image,
                          bool sealed, int oldAddress, int newAddress);

// The display-item words of a set from check states (checked(widget)); per-phase items
// count only when allowSplitPhase, items with a wiring rule only when it lets them.
std::array<quint16, 2> packScanItems(const ScanSet &set, bool allowSplitPhase, int wiringMethod,
                                     const std::function<bool(const char *)> &checked);

// Whether the rule's mask holds this wiring method.
inline bool wiringIn(quint16 mask, int wiringMethod)
{
    return wiringMethod >= 0 && wiringMethod < 16 && ((mask >> wiringMethod) & 1) != 0;
}
