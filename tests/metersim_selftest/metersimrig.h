// A simulated meter and a serial port on its pty, with requests framed by hand.
#pragma once

#include "metersimprocess.h"

#include <QDeadlineTimer>
#include <QSerialPort>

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

// A function-10 write of the words to start, for the slave.
inline QByteArray writeWords(int slave, quint16 start, const QList<quint16> &words)
{
    QByteArray frame;
    frame.append(char(slave)).append('\x10');
    frame.append(char(start >> 8)).append(char(start & 0xFF));
    frame.append('\0').append(char(words.size())).append(char(2 * words.size()));
    for (quint16 w : words)
        frame.append(char(w >> 8)).append(char(w & 0xFF));
    return frame;
}

// A function-03 read of count registers from start, for the slave.
inline QByteArray readRequest(int slave, quint16 start, int count)
{
    QByteArray frame;
    frame.append(char(slave)).append('\x03');
    frame.append(char(start >> 8)).append(char(start & 0xFF)).append('\0').append(char(count));
    return frame;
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

// The register words of slave 1's answer to a read, or nothing when it is not one.
inline QList<quint16> readWords(Rig &rig, quint16 start, quint16 count)
{
    const QByteArray answer = rig.exchange(readRequest(1, start, count), 5 + 2 * count);
    if (answer.size() != 5 + 2 * count || answer.at(1) != 0x03 ||
        withCrc(answer.chopped(2)) != answer)
        return {};
    QList<quint16> words;
    for (int i = 0; i < count; ++i)
        words << quint16(quint8(answer.at(3 + 2 * i)) << 8 | quint8(answer.at(4 + 2 * i)));
    return words;
}
