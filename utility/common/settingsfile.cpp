/*
 * Reads and writes one page's group of an INI settings file and moves the values between that
 * group and the page's widgets. writeGroup checks that the path is a file that can be read and
 * that its bytes are well formed, then writes the merged text through SavedFile::write. readGroup
 * makes the same byte check before QSettings parses the file, and refuses a file without the
 * group. SettingsForm binds each key to a widget of the class its kind needs; values() reads the
 * widgets in key-table order and apply() puts values back, taking defaults for absent keys.
 * runSave and runLoad chain the dialog, the file step and the warning box.
 */
#include "settingsfile.h"

#include "comm.h"
#include "initext.h"
#include "savedfile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>

namespace SettingsFile {

namespace {

// Paths in messages use the platform's separators, so C:/x/a.conf shows as C:\x\a.conf on Windows.
QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

enum class Contents { Missing, Unreadable, Read };

// Three outcomes let writeGroup create a missing file but refuse one it cannot read. A read error
// after readAll also counts as unreadable.
Contents readBytes(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.exists())
        return Contents::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Contents::Unreadable;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? Contents::Read : Contents::Unreadable;
}

QString notASettingsFile(const QString &path)
{
    return QCoreApplication::translate("SettingsFile", "\"%1\" is not a settings file.")
        .arg(shownName(path));
}

} // namespace

QString writeGroup(const QString &path, const QString &group, const SettingValues &values)
{
    const QFileInfo info(path);
    // A folder at the path is refused before any read; a path that does not exist passes.
    if (info.exists() && !info.isFile())
        return QCoreApplication::translate("SettingsFile", "\"%1\" is not a file.")
            .arg(shownName(path));
    QByteArray before;
    switch (readBytes(path, &before)) {
    case Contents::Unreadable:
        return QCoreApplication::translate("SettingsFile", "The file \"%1\" could not be read.")
            .arg(shownName(path));
    case Contents::Read:
        // Judged from the bytes on disk, never from QSettings' cache of an earlier read: a
        // file Load refused stays refused.
        if (!IniText::wellFormed(IniText::split(before)))
            return QCoreApplication::translate(
                       "SettingsFile", "\"%1\" is not a settings file; it was left as it is.")
                .arg(shownName(path));
        break;
    // before stays empty, so the new file holds only this group.
    case Contents::Missing:
        break;
    }
    // Only the group's lines change; comments, free lines and other groups keep their bytes.
    const QString reason = SavedFile::write(path, IniText::withGroup(before, group, values));
    if (!reason.isEmpty())
        return QCoreApplication::translate("SettingsFile",
                                           "The file \"%1\" could not be written: %2")
            .arg(shownName(path), reason);
    return {};
}

// fail stores the reason only when error is non-null and always gives no value.
std::optional<QVariantHash> readGroup(const QString &path, const QString &group, QString *error)
{
    auto fail = [error](const QString &reason) -> std::optional<QVariantHash> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QFileInfo info(path);
    QByteArray bytes;
    // isFile is false both for a missing path and for a folder; both get the same "could not be
    // read" message.
    if (!info.isFile() || readBytes(path, &bytes) != Contents::Read)
        return fail(
            QCoreApplication::translate("SettingsFile", "The file \"%1\" could not be read.")
                .arg(shownName(path)));
    // This is the byte test writeGroup uses, so a file Load accepts is also one Save would
    // rewrite. The QSettings status check below comes on top of it.
    if (!IniText::wellFormed(IniText::split(bytes)))
        return fail(notASettingsFile(path));
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return fail(notASettingsFile(path));
    // An empty result would make apply count every key as missing and set every widget to its
    // default, so a file without the group is refused instead.
    if (!settings.childGroups().contains(group))
        return fail(
            QCoreApplication::translate(
                "SettingsFile", "The file \"%1\" holds no settings of this page (group \"%2\").")
                .arg(shownName(path), group));
    settings.beginGroup(group);
    QVariantHash values;
    for (const QString &key : settings.childKeys()) {
        // A hand-written value with an unquoted comma comes back as a list: keep its text.
        const QVariant value = settings.value(key);
        // Example: a hand-written value a,b comes back as the text "a,b" instead of a two-item
        // list.
        values.insert(key, value.typeId() == QMetaType::QStringList
                               ? QVariant(value.toStringList().join(QLatin1Char(',')))
                               : value);
    }
    settings.endGroup();
    return values;
}

// " 42 " gives 42. "4.5", "true" and an empty text give 0.
int toNumber(const QVariant &value)
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

// Any other text counts as true, so "no" or "off" check the button.
bool toFlag(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// "a.txt" gives "a.conf", "a" gives "a.conf", "a.CONF" gives "a.conf" (the suffix check is
// case-sensitive) and "x.tar.gz" gives "x.tar.conf". A folder such as "d.x/file" is left alone
// because only the file name is examined.
QString settledConfPath(const QString &chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString fileName = info.fileName();
    const QString suffix = info.suffix();
    if (suffix == QLatin1String("conf"))
        return chosenPath;
    QString settled = chosenPath;
    if (fileName.contains(QLatin1Char('.')))
        settled.chop(suffix.size() + 1);
    return settled + QLatin1String(".conf");
}

QString askSavePath(QWidget *page)
{
    const QString proposed = deviceModel + QLatin1Char(' ') + page->accessibleDescription();
    // The question before replacing a file is asked below, under the name actually written.
    const QString chosen = QFileDialog::getSaveFileName(
        page, QCoreApplication::translate("SettingsFile", "Save As"), proposed,
        QCoreApplication::translate("SettingsFile", "Settings Files (*.conf)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    // An empty result means the dialog was cancelled.
    if (chosen.isEmpty())
        return {};
    // A name such as ".conf" has an empty base name and is refused here.
    if (QFileInfo(chosen).baseName().isEmpty()) {
        QMessageBox::information(
            nullptr, QCoreApplication::translate("SettingsFile", "Save Failed"),
            QCoreApplication::translate("SettingsFile", "File name cannot be empty!"),
            QMessageBox::Ok);
        return {};
    }
    // The suffix is settled before mayReplace, so the question names the file that will actually
    // be replaced.
    const QString path = settledConfPath(chosen);
    return mayReplace(page, path) ? path : QString();
}

bool mayReplace(QWidget *parent, const QString &path)
{
    // The default button is No, so pressing Enter keeps the existing file.
    if (!QFileInfo::exists(path))
        return true;
    return QMessageBox::question(
               parent, QCoreApplication::translate("SettingsFile", "Save As"),
               QCoreApplication::translate("SettingsFile",
                                           "%1 already exists.\nDo you want to replace it?")
                   .arg(QFileInfo(path).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString askLoadPath(QWidget *page)
{
    // "(*)": on Linux "*.*" would hide files without a dot.
    return QFileDialog::getOpenFileName(
        page, QCoreApplication::translate("SettingsFile", "Open"), QString(),
        QCoreApplication::translate("SettingsFile", "All Files (*)"));
}

void reportFailure(const QString &title, const QString &reason)
{
    QMessageBox::warning(nullptr, title, reason, QMessageBox::Ok);
}

QString missingText(int missing)
{
    // Worded to read right in English for any count; the catalogues give each language's plural
    // forms.
    return QCoreApplication::translate("SettingsFile",
                                       "Values missing from the file: %n. Each took its default "
                                       "value: check the settings before updating the meter.",
                                       nullptr, missing);
}

void reportMissing(int missing)
{
    // A count of 0 (or less) shows nothing.
    if (missing > 0)
        QMessageBox::warning(nullptr, QCoreApplication::translate("SettingsFile", "Load"),
                             missingText(missing), QMessageBox::Ok);
}

} // namespace SettingsFile

namespace {

// Each kind asks for the widget class that readWidget and writeWidget later static_cast to, so
// these three switches must stay in step.
QWidget *bindWidget(const SettingKey &key, FormBinding &binding)
{
    switch (key.kind) {
    case SettingKind::Number:
        return binding.get<QSpinBox>(key.widget);
    case SettingKind::Index:
    case SettingKind::ItemText:
        return binding.get<QComboBox>(key.widget);
    case SettingKind::Flag:
        return binding.get<QAbstractButton>(key.widget);
    case SettingKind::Text:
        return binding.get<QLineEdit>(key.widget);
    }
    return nullptr;
}

QVariant readWidget(SettingKind kind, const QWidget *widget)
{
    switch (kind) {
    case SettingKind::Number:
        return static_cast<const QSpinBox *>(widget)->value();
    case SettingKind::Index:
        return static_cast<const QComboBox *>(widget)->currentIndex();
    case SettingKind::ItemText:
        return static_cast<const QComboBox *>(widget)->currentText();
    case SettingKind::Flag:
        return static_cast<const QAbstractButton *>(widget)->isChecked();
    case SettingKind::Text:
        return static_cast<const QLineEdit *>(widget)->text();
    }
    return {};
}

void writeWidget(SettingKind kind, QWidget *widget, const QVariant &value)
{
    switch (kind) {
    case SettingKind::Number:
        static_cast<QSpinBox *>(widget)->setValue(SettingsFile::toNumber(value));
        break;
    case SettingKind::Index: {
        auto *combo = static_cast<QComboBox *>(widget);
        const int index = SettingsFile::toNumber(value);
        // An index outside the items, such as 5 in a box of 3, clears the selection rather than
        // keeping the previous item.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        break;
    }
    case SettingKind::ItemText: {
        auto *combo = static_cast<QComboBox *>(widget);
        // findText gives -1 when no item has exactly that text, which also clears the selection.
        combo->setCurrentIndex(
            combo->findText(value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        break;
    }
    case SettingKind::Flag:
        static_cast<QAbstractButton *>(widget)->setChecked(SettingsFile::toFlag(value));
        break;
    case SettingKind::Text:
        static_cast<QLineEdit *>(widget)->setText(value.toString());
        break;
    }
}

} // namespace

// Each Bound keeps a pointer into keys, so the key table must outlive the form.
SettingsForm::SettingsForm(QString group, std::span<const SettingKey> keys, FormBinding &binding)
    : groupName(std::move(group))
{
    bound.reserve(keys.size());
    for (const SettingKey &key : keys)
        bound.push_back({&key, bindWidget(key, binding)});
}

SettingValues SettingsForm::values() const
{
    SettingValues result;
    result.reserve(qsizetype(bound.size()));
    for (const Bound &b : bound)
        result.append({QString::fromLatin1(b.key->key), readWidget(b.key->kind, b.widget)});
    return result;
}

int SettingsForm::apply(const QVariantHash &values)
{
    int missing = 0;
    for (const Bound &b : bound) {
        const QString key = QString::fromLatin1(b.key->key);
        const bool stored = values.contains(key);
        missing += stored ? 0 : 1;
        const QVariant value =
            stored ? values.value(key) : QVariant(QString::fromLatin1(b.key->defaultValue));
        writeWidget(b.key->kind, b.widget, value);
    }
    return missing;
}

QString SettingsForm::save(const QString &path) const
{
    return SettingsFile::writeGroup(path, groupName, values());
}

QString SettingsForm::load(const QString &path, int *missing)
{
    QString reason;
    const auto stored = SettingsFile::readGroup(path, groupName, &reason);
    if (!stored)
        return reason;
    // apply runs only after readGroup succeeded, so a refused file leaves every widget unchanged.
    const int defaulted = apply(*stored);
    if (missing)
        *missing = defaulted;
    return {};
}

void SettingsForm::runSave(QWidget *page) const
{
    const QString path = SettingsFile::askSavePath(page);
    if (path.isEmpty())
        return;
    const QString reason = save(path);
    if (!reason.isEmpty())
        SettingsFile::reportFailure(tr("Save Failed"), reason);
}

void SettingsForm::runLoad(QWidget *page)
{
    const QString path = SettingsFile::askLoadPath(page);
    if (path.isEmpty())
        return;
    int missing = 0;
    const QString reason = load(path, &missing);
    // The count of missing values is shown only after a successful load.
    if (!reason.isEmpty())
        SettingsFile::reportFailure(tr("Load Failed"), reason);
    else
        SettingsFile::reportMissing(missing);
}
