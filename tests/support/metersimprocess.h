#pragma once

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
    bool start(const QStringList &args, int timeoutMs = 10000);
    QString ptyPath() const { return ptyPath_; }
    // Makes a symbolic link to this simulator's pty in directory and returns its path, or an
    // empty text when that fails. A test that points its port at a link it owns (and removes it
    // when the meter is gone) never reaches a pty number the system has since given to another
    // test. The link's name is unique on the machine: the serial port's lock file is named
    // after it, so two tests' links of one name would lock each other out.
    QString linkPty(const QString &directory) const;
    // Sends one control command; its answer line, or an empty text on timeout.
    QString command(const QString &line, int timeoutMs = 5000);
    // The requests logged so far, without the "REQ " prefix.
    QStringList requests() const;
    // Terminates this simulator (SIGTERM, then kill) and waits for it.
    void stop();

private:
    void readOutput() const;
    bool waitFor(int timeoutMs, const std::function<bool()> &done);

    QProcess *process_;
    mutable QString ptyPath_;
    mutable QByteArray pending_;
    mutable QStringList requests_;
    mutable QStringList answers_;
};
