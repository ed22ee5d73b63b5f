#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>

#include <memory>

// "Appconfig.ini" as the user's system wrote it. QSettings reads a file as UTF-8 and writes
// the whole file back; a file in a Windows code page would show replacement characters and
// lose its bytes for good. So lines that are not valid UTF-8 are read with the system's codec,
// and the launcher's one write changes that one key's bytes only.
namespace storedconfig {

// The file's bytes with every line that is not valid UTF-8 decoded with the system's codec
// (GB18030 when the system's language is Chinese) and encoded as UTF-8.
QByteArray asUtf8(const QByteArray &bytes, QLocale::Language language);

// The file's bytes with App/LastSelectedApp set to value, each a way to write it, the least
// change first: the key's value replaced where it stands (or the key added under the first
// [App]); a fresh [App] at the end, which is read last; a fresh [App] before a last line that
// runs to the end of the file (a quote left open). Lines are taken as QSettings reads them (a
// lone CR ends one; quotes and a trailing backslash carry one on). Every other line keeps its
// bytes.
QList<QByteArray> lastSelectedCandidates(const QByteArray &bytes, const QString &value);

// Writes App/LastSelectedApp into the file at path, in the first of those ways that reads back
// (through Reader, for language) with the value and every other key as before, through a
// temporary file, so a failed write (a full disk too) leaves the old file whole. False with
// the reason when the file cannot be read or written, or when no way reads back.
bool recordLastSelected(const QString &path, const QString &value, QLocale::Language language,
                        QString *error = nullptr);

// Read-only settings on the file, through a UTF-8 copy when the file needs one.
class Reader
{
public:
    Reader(const QString &path, QLocale::Language language);
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    const QSettings &settings() const { return *settings_; }

private:
    QTemporaryFile copy_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace storedconfig
