#include "meterprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace bench {

MeterProcess::~MeterProcess()
{
    stop();
}

bool MeterProcess::start(const QString &program, const QStringList &args, QString &error,
                         int timeoutMs)
{
    if (!Dir.isValid()) {
        error = QStringLiteral("no temporary directory");
        return false;
    }
    Process.setStandardOutputFile(Dir.filePath(QStringLiteral("metersim.out")));
    Process.setStandardErrorFile(Dir.filePath(QStringLiteral("metersim.err")));
    Process.start(program, args);
    if (!Process.waitForStarted(timeoutMs)) {
        error = program + QStringLiteral(": ") + Process.errorString();
        return false;
    }
    // With its standard input at end of file the simulator runs on without control commands.
    Process.closeWriteChannel();

    // The simulator writes to a file, which gives no signal: look again every few
    // milliseconds. This runs before any measurement.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString text = outputText();
        const qsizetype at = text.indexOf(QStringLiteral("READY "));
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (at >= 0 && end > at) {
            PtyPath = text.mid(at + 6, end - at - 6).trimmed();
            return true;
        }
        if (Process.state() == QProcess::NotRunning)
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

void MeterProcess::stop()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.terminate();
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished(5000);
    }
}

QString MeterProcess::outputText() const
{
    QFile out(Dir.filePath(QStringLiteral("metersim.out")));
    if (!out.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(out.readAll());
}

} // namespace bench
