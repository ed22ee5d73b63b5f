// Shared by the file-loading fuzz targets: every input goes to the same file name.
#pragma once

#include "fuzzsupport.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace inputfile {

// Writes bytes as the file at path, stamped one second after the last input's file. QSettings
// keeps a parsed file by name and takes it as unchanged while its size and time stay; a fresh
// time makes it read every input, and the one name keeps its cache at one entry (a new name
// each time would grow it, and the leak check would then scan the heap after every input).
inline void write(const QString &path, const QByteArray &bytes)
{
    static qint64 stamp = 1000000000;
    QFile file(path);
    // Unbuffered: one write call, and no buffer to allocate and free for every input.
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    FUZZ_REQUIRE(file.write(bytes) == bytes.size());
    FUZZ_REQUIRE(file.setFileTime(QDateTime::fromSecsSinceEpoch(++stamp),
                                  QFileDevice::FileModificationTime));
}

// A fresh directory for the input file, in memory (/dev/shm) where the system has one: a file
// written, stamped and read for every input costs far less there than on a disk.
inline QTemporaryDir &scratchDir()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/orvex-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/orvex-fuzz-XXXXXX"));
    FUZZ_REQUIRE(dir.isValid());
    return dir;
}

} // namespace inputfile
