// The far end of a pseudo-terminal, driven by the test itself: it collects what the library
// writes and answers with whatever bytes, in whatever blocks, the test chooses.
#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <fcntl.h>
#include <memory>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

class PtyPeer
{
public:
    PtyPeer()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        path = QString::fromLocal8Bit(ptsname(master));
        // Hold the other end open, raw, so the line never hangs up between clients.
        slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~PtyPeer()
    {
        notifier.reset();
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
    bool ok() const { return !path.isEmpty() && slave >= 0; }
    void send(const QByteArray &bytes)
    {
        (void)!::write(master, bytes.constData(), size_t(bytes.size()));
    }
    // Bytes sent that the other end has not read yet.
    int unread() const
    {
        int count = 0;
        return ioctl(slave, FIONREAD, &count) == 0 ? count : -1;
    }
    QByteArray takeReceived()
    {
        drain();
        QByteArray out = received;
        received.clear();
        return out;
    }

    QString path;
    QByteArray received;

private:
    void drain()
    {
        char buffer[512];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, int(n));
        }
    }
    int master = -1;
    int slave = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};
