// The simulated meter for one setting: started with its wire-time emulation, stopped by its
// own process. Its request log goes to a file, so that reading it costs this process no CPU
// time while the clients are measured.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

class MeterProcess
{
public:
    MeterProcess() = default;
    ~MeterProcess();
    MeterProcess(const MeterProcess &) = delete;
    MeterProcess &operator=(const MeterProcess &) = delete;

    // Starts `program` with `args` and waits for its READY line. False with `error` set when
    // it does not come up.
    bool start(const QString &program, const QStringList &args, QString &error,
               int timeoutMs = 10000);
    QString ptyPath() const { return PtyPath; }
    void stop();

private:
    QString outputText() const;

    QTemporaryDir Dir;
    QProcess Process;
    QString PtyPath;
};

} // namespace bench
