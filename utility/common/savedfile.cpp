#include "savedfile.h"

#include <QSaveFile>

#include <cerrno>

namespace SavedFile {

namespace {

// QFileDevice reports a failed flush as "Unknown error"; the system's own reason is in errno.
QString reasonOf(const QSaveFile &file, int error)
{
    if (error != 0)
        return qt_error_string(error);
    return file.errorString();
}

} // namespace

QString write(const QString &path, const QByteArray &bytes, bool text)
{
    QSaveFile file(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (text)
        mode |= QIODevice::Text;
    if (!file.open(mode))
        return file.errorString();
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const int error = errno;
    if (!written) {
        const QString reason = reasonOf(file, error);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace SavedFile
