/*
 * Runs the meter simulator as a child process and sorts its standard output line by line: lines
 * tagged REQ go to the requests, MOVED to the moves, READY to the pty path, and every other line
 * counts as the answer to a command. start returns true only once READY has come, so linkPty has a
 * path to link to. command writes one line and waits for the next answer. Every wait reads the
 * output through waitFor, which gives up when the child stops or the deadline passes.
 */
#include "metersimprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/prctl.h>

MeterSimProcess::MeterSimProcess(QObject *parent) : QObject(parent), process_(new QProcess(this))
{
    // Its complaints land in the test's log.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies (a crash, a ctest timeout) takes its simulator with it.
    process_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Output is parsed as it arrives, so requests and moves pile up even while nothing waits for
    // them.
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
}

MeterSimProcess::~MeterSimProcess()
{
    stop();
}

bool MeterSimProcess::start(const QStringList &args, int timeoutMs)
{
    const QString program = qEnvironmentVariable("METERSIM");
    if (program.isEmpty()) {
        qWarning("MeterSimProcess: METERSIM is not set");
        return false;
    }
    // A restart empties every buffer, so an earlier run's answers or pty path cannot satisfy the
    // new run's waits.
    stop();
    pending_.clear();
    requests_.clear();
    moves_.clear();
    answers_.clear();
    ptyPath_.clear();
    process_->start(program, args);
    if (!process_->waitForStarted(timeoutMs)) {
        qWarning("MeterSimProcess: cannot start %s", qPrintable(program));
        return false;
    }
    if (!waitFor(timeoutMs, [this] { return !ptyPath_.isEmpty(); })) {
        qWarning("MeterSimProcess: no READY from %s %s", qPrintable(program),
                 qPrintable(args.join(QLatin1Char(' '))));
        stop();
        return false;
    }
    return true;
}

QString MeterSimProcess::linkPty(const QString &directory) const
{
    // The counter keeps each link name unique within the process, e.g. meter-pty-4321-1 and then
    // meter-pty-4321-2.
    static int links = 0;
    const QString linkPath = QDir(directory).filePath(
        QStringLiteral("meter-pty-%1-%2").arg(QCoreApplication::applicationPid()).arg(++links));
    // QFile::link does not replace an existing file, so any leftover at that path goes first.
    QFile::remove(linkPath);
    if (ptyPath_.isEmpty() || !QFile::link(ptyPath_, linkPath))
        return {};
    return linkPath;
}

QString MeterSimProcess::command(const QString &line, int timeoutMs)
{
    if (process_->state() != QProcess::Running)
        return {};
    // The reply to this line is the first answer appended after it: with 3 answers stored, it is
    // answers_.at(3).
    const qsizetype before = answers_.size();
    process_->write(line.toUtf8() + '\n');
    if (!waitFor(timeoutMs, [&] { return answers_.size() > before; }))
        return {};
    return answers_.at(before);
}

QStringList MeterSimProcess::requests() const
{
    // Parses output that has arrived but not yet been read, so the list is current.
    readOutput();
    return requests_;
}

bool MeterSimProcess::waitForRequests(qsizetype count, int timeoutMs)
{
    return waitFor(timeoutMs, [&] { return requests_.size() >= count; });
}

QStringList MeterSimProcess::moves() const
{
    readOutput();
    return moves_;
}

bool MeterSimProcess::waitForMove(const QString &move, int timeoutMs)
{
    return waitFor(timeoutMs, [&] { return moves_.contains(move); });
}

void MeterSimProcess::stop()
{
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    // The child gets 5 s to end on SIGTERM before it is killed.
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void MeterSimProcess::readOutput() const
{
    pending_ += process_->readAllStandardOutput();
    qsizetype end;
    // A partial last line stays in pending_ until its newline arrives.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        if (line.startsWith(QLatin1String("REQ ")))
            requests_.append(line.mid(4));
        else if (line.startsWith(QLatin1String("MOVED ")))
            moves_.append(line.mid(6));
        else if (line.startsWith(QLatin1String("READY ")))
            ptyPath_ = line.mid(6);
        else
            answers_.append(line);
    }
}

bool MeterSimProcess::waitFor(int timeoutMs, const std::function<bool()> &done)
{
    QDeadlineTimer deadline(timeoutMs);
    readOutput();
    while (!done()) {
        if (process_->state() != QProcess::Running || deadline.hasExpired())
            return false;
        // Asks for at least 1 ms so the call is never given zero or a negative time; the loop
        // checks the deadline itself.
        process_->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        readOutput();
    }
    return true;
}
