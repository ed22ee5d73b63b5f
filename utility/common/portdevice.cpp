#include "portdevice.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

PortDevice portDevice(int portNumber)
{
    if (portNumber <= 0)
        return {QString(), false};
    const QByteArray mapped = qgetenv(QStringLiteral("RTULINK_COM%1").arg(portNumber).toLatin1());
    if (!mapped.isEmpty())
        return {QString::fromLocal8Bit(mapped), true};
#ifdef Q_OS_WIN
    return {QStringLiteral("COM%1").arg(portNumber), false};
#else
    return {QStringLiteral("/dev/ttyS%1").arg(portNumber - 1), false};
#endif
}

#ifdef Q_OS_UNIX
namespace {

PortFailure failureOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENODEV:
    case ENXIO:
    case EIO: // a serial device node without a port behind it
        return PortFailure::Missing;
    case EACCES:
    case EPERM:
        return PortFailure::NoPermission;
    case EBUSY:
        return PortFailure::Busy;
    default:
        return PortFailure::Unknown;
    }
}

} // namespace
#endif

PortFailure diagnosePortFailure(const QString &path)
{
    if (path.isEmpty())
        return PortFailure::Unknown;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) != 0)
        return failureOf(errno);
    if (S_ISDIR(info.st_mode))
        return PortFailure::NotSerial;
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failureOf(errno);
    if (!::isatty(fd)) {
        ::close(fd);
        return PortFailure::NotSerial;
    }
    // Held by another program that asked for it alone (as the library does): the system lets
    // only a privileged user open it then, and the library refuses to share it anyway.
    PortFailure failure = PortFailure::Unknown;
#ifdef TIOCGEXCL
    int exclusive = 0;
    if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
        failure = PortFailure::Busy;
#endif
    ::close(fd);
    return failure;
#else
    return PortFailure::Unknown;
#endif
}
