// The lines of an INI file as QSettings reads them, for editing one group in place: a save
// must leave every other byte of the file as it was (comments, free lines, other groups, text
// in another code page), which a QSettings write does not.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace IniText {

// One logical line: a value in quotes or after a trailing backslash goes on over line ends,
// as QSettings reads it.
struct Line
{
    enum class Kind { Other, Group, Key };
    qsizetype start = 0;   // first byte
    qsizetype textEnd = 0; // end of the text, before the line end
    qsizetype next = 0;    // past the line end
    Kind kind = Kind::Other;
    QByteArray name;     // Group: between the brackets; Key: before '=', trimmed; as written
    bool broken = false; // a group line without ']', which QSettings refuses
};

QList<Line> split(const QByteArray &bytes);

// False when QSettings would refuse the file (a group line without its ']').
bool wellFormed(const QList<Line> &lines);

// Key and value as QSettings writes them in an INI file.
QByteArray escapedKey(const QString &key);
QByteArray escapedValue(const QVariant &value);

// The file's bytes with the values written into group: a key's line is replaced where it
// stands, a new key goes after the group's last key, a missing group is added at the end.
// Every other line stays byte for byte.
QByteArray withGroup(const QByteArray &bytes, const QString &group,
                     const QList<QPair<QString, QVariant>> &values);

} // namespace IniText
