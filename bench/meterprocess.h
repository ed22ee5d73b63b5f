// The simulated meter for one setting: started with its wire-time emulation, stopped by its
// own process. Its request log goes to a file, so that reading it costs this process no CPU
// time while the clients are measured. It is spawned without QProcess, whose child watch would
// add a descriptor of the benchmark's own to every poll of the event loop Rtulink runs in.
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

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

    bool running();

    QTemporaryDir Dir;
    pid_t Pid = -1;
    QString PtyPath;
};

} // namespace bench
