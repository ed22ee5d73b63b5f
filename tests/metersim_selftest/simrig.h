// A simulated meter and a serial port on its pty, with requests framed by hand: how the
// simulator's self-tests drive it.
#pragma once

#include "metersimprocess.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace simrig {

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Bit by bit, apart from the simulator's own code.
inline QByteArray withCrc(QByteArray frame)
{
    quint16 crc = 0xFFFF;
    for (char c : std::as_const(frame)) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

inline QString requestText(const QByteArray &frame)
{
    return QString::fromLatin1(frame.toHex(' ').toUpper());
}

// A simulator and a serial port on its pty.
struct Rig
{
    MeterSimProcess sim;
    QSerialPort port;

    bool open(const QStringList &args)
    {
        if (!sim.start(args))
            return false;
        port.setPortName(sim.ptyPath());
        return port.open(QIODevice::ReadWrite);
    }

    void send(const QByteArray &pdu) { port.write(withCrc(pdu)); }

    QByteArray read(qsizetype count, int timeoutMs = 5000)
    {
        QByteArray data = port.readAll();
        QDeadlineTimer deadline(timeoutMs);
        while (data.size() < count && !deadline.hasExpired()) {
            port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            data += port.readAll();
        }
        return data;
    }

    QByteArray exchange(const QByteArray &pdu, qsizetype answerSize)
    {
        send(pdu);
        return read(answerSize);
    }
};

} // namespace simrig

using namespace simrig;
