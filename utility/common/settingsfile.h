// Settings files of the settings pages: an INI file, one group per page, one key per stored
// widget. Every settings page of every utility saves and loads through this code; a page only
// brings its group name and its key table.
//
// A page writes only its own group and only its own keys, so one file can hold several pages'
// settings; every other line of the file (comments, free lines, other groups, text in another
// code page) keeps its bytes. Writing is atomic (the file is replaced as a whole or not at all,
// also on a full disk) and a failure is reported; a file that cannot be parsed is never
// rewritten. Loading refuses a file that holds
// no group of the page, so a wrong file cannot reset the form to defaults that the next update
// would send to the meter.
#pragma once

#include "formbinding.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <optional>
#include <span>
#include <vector>

class QWidget;

// How a widget's state is stored and put back.
enum class SettingKind {
    Number,   // QSpinBox value; the spin box keeps a loaded number inside its range
    Index,    // QComboBox current index (-1 leaves the box without a selection)
    ItemText, // QComboBox text of the selected item; loaded: the item with exactly that text
    Flag,     // QAbstractButton checked state (a false never unchecks a checked radio button)
    Text      // QLineEdit text, unchanged
};

struct SettingKey
{
    const char *key; // fixed, never translated
    SettingKind kind;
    const char *widget;       // object name in the page's form
    const char *defaultValue; // used when the key is missing: "1", "19200", "true", "50.0"
};

using SettingValues = QList<QPair<QString, QVariant>>;

namespace SettingsFile {

// Writes values into group of the INI file at path; the file's other lines and the group's
// other keys stay as they were. Returns an empty string on success, else the reason, ready to
// show.
QString writeGroup(const QString &path, const QString &group, const SettingValues &values);

// The group's keys and values; no value and the reason in *error when the file cannot be
// read, is no INI file, or holds no such group.
std::optional<QVariantHash> readGroup(const QString &path, const QString &group,
                                      QString *error = nullptr);

// The stored form of a value as read back: "not a whole number" gives 0, a flag is false for
// an empty text, "0" or "false" in any letter case.
int toNumber(const QVariant &value);
bool toFlag(const QVariant &value);

// The suffix rule: a file name whose suffix is not exactly "conf" loses that suffix (with its
// dot) and gets ".conf"; folders on the path are never touched.
QString settledConfPath(const QString &chosenPath);

// The Save steps: proposes "<deviceModel> <page's accessible description>", asks for the file
// with the filter "Settings Files (*.conf)", settles the suffix, refuses an empty base name
// with "Save Failed" and asks before replacing an existing file (once, under the name that is
// written). Returns the path to write, or an empty string when nothing is to be written.
QString askSavePath(QWidget *page);
// Asks before replacing an existing file, under the name that will be written (a save dialog
// that settles a suffix after it closed must not ask itself). True: go on.
bool mayReplace(QWidget *parent, const QString &path);
// The Load steps: asks for any file. Returns its path, or empty when cancelled.
QString askLoadPath(QWidget *page);

// Shows a failed save or load (reason from writeGroup/readGroup) in a warning box.
void reportFailure(const QString &title, const QString &reason);

// After a load that found the group but not every key: how many values took their defaults,
// so nobody sends them to a meter unaware. reportMissing shows it in a warning box (nothing
// for 0).
QString missingText(int missing);
void reportMissing(int missing);

} // namespace SettingsFile

// A page's key table bound to its form once, at construction: reads the widgets into values
// and puts loaded values back, missing keys taking their defaults.
class SettingsForm
{
    Q_DECLARE_TR_FUNCTIONS(SettingsForm)
public:
    SettingsForm(QString group, std::span<const SettingKey> keys, FormBinding &binding);

    const QString &group() const { return groupName; }

    SettingValues values() const;
    // Returns how many keys were missing and took their defaults.
    int apply(const QVariantHash &values);

    // writeGroup/readGroup plus apply; a failure is returned as a reason and nothing changes.
    // load gives the number of keys that took their defaults in *missing.
    QString save(const QString &path) const;
    QString load(const QString &path, int *missing = nullptr);

    // The Save and Load buttons' slots: dialogs, the file, a warning box on failure or when
    // values were missing.
    void runSave(QWidget *page) const;
    void runLoad(QWidget *page);

private:
    struct Bound
    {
        const SettingKey *key;
        QWidget *widget;
    };
    QString groupName;
    std::vector<Bound> bound;
};
