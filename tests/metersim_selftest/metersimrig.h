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
    qsizetype sent = 0; // requests written to the port

    bool open(const QStringList &args)
    {
        if (!sim.start(args))
            return false;
        port.setPortName(sim.ptyPath());
        return port.open(QIODevice::ReadWrite);
    }

    // Writes the request out (the port buffers what it is given until its events run).
    void send(const QByteArray &pdu)
    {
        port.write(withCrc(pdu));
        port.waitForBytesWritten(patience::eventMs);
        ++sent;
    }

    // The line the simulator logged for the request sent last, once it has logged it (every
    // request sent before it is logged first).
    QString lastRequestLine()
    {
        if (!sim.waitForRequests(sent))
            return QStringLiteral("(not logged)");
        return sim.requests().at(sent - 1);
    }

    // Reads until count bytes came; with untilException also until an exception answer (five
    // bytes, the function's top bit set) came in their place.
    QByteArray read(qsizetype count, int timeoutMs = patience::eventMs, bool untilException = false)
    {
        QByteArray data = port.readAll();
        QDeadlineTimer deadline(timeoutMs);
        const auto exception = [&data] {
            return data.size() >= 5 && (quint8(data.at(1)) & 0x80) != 0;
        };
        while (data.size() < count && !(untilException && exception()) && !deadline.hasExpired()) {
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

    // A read's answer: answerSize bytes, or an exception answer in their place.
    QByteArray readAnswer(const QByteArray &pdu, qsizetype answerSize)
    {
        send(pdu);
        return read(answerSize, patience::eventMs, true);
    }
};

// The register words of slave 1's answer to a read, or nothing when it is not one.
inline QList<quint16> readWords(Rig &rig, quint16 start, quint16 count)
{
    const QByteArray answer = rig.readAnswer(readRequest(1, start, count), 5 + 2 * count);
    if (answer.size() != 5 + 2 * count || answer.at(1) != 0x03 ||
        withCrc(answer.chopped(2)) != answer)
        return {};
    QList<quint16> words;
    for (int i = 0; i < count; ++i)
        words << quint16(quint8(answer.at(3 + 2 * i)) << 8 | quint8(answer.at(4 + 2 * i)));
    return words;
}
