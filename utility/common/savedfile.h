// Replacing a file all or nothing. QSaveFile alone is not enough: with Qt 6.4 its commit()
// succeeds after the last flush failed (a full disk) and puts the cut file in place of the
// old one. So every write and the flush are checked before the commit, and the write is
// cancelled on the first failure: the old file stays byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

namespace SavedFile {

// Writes bytes to path through a temporary file and renames it over the old one. text opens
// the file in text mode (the platform's line ends). Returns an empty string on success, else
// the system's reason ("No space left on device").
QString write(const QString &path, const QByteArray &bytes, bool text = false);

} // namespace SavedFile
