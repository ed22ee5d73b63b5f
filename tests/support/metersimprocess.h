#pragma once

#include "patience.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>

// Runs the simulated meter ($METERSIM) for one test: waits for its pty, sends control
// commands and collects the requests it logs.
class MeterSimProcess : public QObject
{
    Q_OBJECT

public:
    explicit MeterSimProcess(QObject *parent = nullptr);
    ~MeterSimProcess() override;

    // Starts the simulator with these arguments and waits for its READY line.
    bool start(const QStringList &args, int timeoutMs = patience::eventMs);
    QString ptyPath() const { return ptyPath_; }
    // Makes a symbolic link to this simulator's pty in directory and returns its path, or an
    // empty text when that fails. A test that points its port at a link it owns (and removes it
    // when the meter is gone) never reaches a pty number the system has since given to another
    // test. The link's name is unique on the machine: the serial port's lock file is named
    // after it, so two tests' links of one name would lock each other out.
    QString linkPty(const QString &directory) const;
    // Sends one control command; its answer line, or an empty text on timeout.
    QString command(const QString &line, int timeoutMs = patience::eventMs);
    // The requests logged so far, without the "REQ " prefix.
    QStringList requests() const;
    // Waits until at least count requests have been logged; false when the simulator ended or
    // the time ran out first.
    bool waitForRequests(qsizetype count, int timeoutMs = patience::eventMs);
    // The moves of a slave's address or line speed reported so far, without the "MOVED "
    // prefix: "1 ADDRESS 5" (the slave at 1 now answers at 5), "5 BAUD 19200".
    QStringList moves() const;
    // Waits until that move has been reported (the meter hears only at the new address or
    // speed from then on).
    bool waitForMove(const QString &move, int timeoutMs = patience::eventMs);
    // Terminates this simulator (SIGTERM, then kill) and waits for it.
    void stop();

private:
    void readOutput() const;
    bool waitFor(int timeoutMs, const std::function<bool()> &done);

    QProcess *process_;
    mutable QString ptyPath_;
    mutable QByteArray pending_;
    mutable QStringList requests_;
    mutable QStringList moves_;
    mutable QStringList answers_;
};
