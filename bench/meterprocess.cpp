/*
 * Starts the simulator as a child process with its standard output and error sent to files in a
 * private temporary directory, waits until the output names its pseudo-terminal, and ends it
 * again. running() reaps the child without blocking and clears Pid once it has ended, so stop()
 * and the destructor signal only a child not yet reaped. ptyPath() holds a path only after start()
 * has returned true.
 */
#include "meterprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace bench {

MeterProcess::~MeterProcess()
{
    stop();
}

bool MeterProcess::start(const QString &program, const QStringList &args, QString &error,
                         int timeoutMs)
{
    // Without the directory there is nowhere for the output files whose READY line start() waits
    // on.
    if (!Dir.isValid()) {
        error = QStringLiteral("no temporary directory");
        return false;
    }
    const QByteArray outPath = Dir.filePath(QStringLiteral("metersim.out")).toLocal8Bit();
    const QByteArray errPath = Dir.filePath(QStringLiteral("metersim.err")).toLocal8Bit();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // With its standard input at end of file the simulator runs on without control commands.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // argv holds pointers into these byte arrays, so argBytes must stay alive until posix_spawn
    // has returned; the list ends with the null pointer that execve expects.
    QList<QByteArray> argBytes{program.toLocal8Bit()};
    for (const QString &arg : args)
        argBytes << arg.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &arg : argBytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // posix_spawn returns its error number instead of setting errno, hence strerror(failed); on
    // failure Pid is reset so running() reports no child.
    const int failed = posix_spawn(&Pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        Pid = -1;
        error = program + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(failed));
        return false;
    }

    // The simulator writes to a file, which gives no signal: look again every few
    // milliseconds. This runs before any measurement.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString text = outputText();
        const qsizetype at = text.indexOf(QStringLiteral("READY "));
        // end > at also needs the newline after the marker, so a line still being written is read
        // again on the next round; the path is the text after the six characters of "READY ".
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (at >= 0 && end > at) {
            PtyPath = text.mid(at + 6, end - at - 6).trimmed();
            return true;
        }
        // A simulator that has exited will never write the line, so its standard error is read at
        // once instead of waiting out the deadline.
        if (!running())
            break;
        QThread::msleep(10);
    }
    QFile err(Dir.filePath(QStringLiteral("metersim.err")));
    const QString reason =
        err.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(err.readAll()) : QString();
    error = QStringLiteral("metersim did not come up: ") + reason.trimmed();
    stop();
    return false;
}

bool MeterProcess::running()
{
    if (Pid <= 0)
        return false;
    int status = 0;
    // WNOHANG reaps an ended child without blocking; clearing Pid then keeps a later kill from
    // reaching a process that has reused the number.
    if (waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return false;
    }
    return true;
}

// SIGTERM, then SIGKILL when it has not ended within 5 s.
void MeterProcess::stop()
{
    if (!running())
        return;
    ::kill(Pid, SIGTERM);
    const QDeadlineTimer deadline(5000);
    while (running() && !deadline.hasExpired())
        QThread::msleep(5);
    if (running()) {
        ::kill(Pid, SIGKILL);
        // After SIGKILL the blocking wait reaps the child.
        waitpid(Pid, nullptr, 0);
        Pid = -1;
    }
}

QString MeterProcess::outputText() const
{
    // The whole file is read anew on each call, as start() polls it.
    QFile out(Dir.filePath(QStringLiteral("metersim.out")));
    if (!out.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(out.readAll());
}

} // namespace bench
