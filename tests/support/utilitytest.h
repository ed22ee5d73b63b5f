// Base of a utility's end-to-end test: a temporary program directory for the utility's files
// and a simulated meter on COM1. Header only: the utilities' tests link the shell core.
#pragma once

#include "comm.h"
#include "metersimprocess.h"
#include "programdir.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class UtilityTest : public QObject
{
protected:
    // A fresh program directory; the communication layer as at program start.
    bool openProgramDirectory()
    {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            return false;
        setProgramDirectory(dir->path());
        resetCommState();
        return true;
    }

    // A simulated meter with these arguments, reached as COM1.
    bool startMeter(const QStringList &args)
    {
        meter = std::make_unique<MeterSimProcess>();
        if (!meter->start(args))
            return false;
        // A link of the test's own, so the port never follows a pty number reused by another
        // test.
        const QString port = meter->linkPty(dir->path());
        if (port.isEmpty())
            return false;
        qputenv("RTULINK_COM1", QFile::encodeName(port));
        return true;
    }

    // After the window is gone: the meter stopped, COM1 and the program directory forgotten.
    void closeRig()
    {
        meter.reset();
        qunsetenv("RTULINK_COM1");
        setProgramDirectory(QString());
        dir.reset();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MeterSimProcess> meter;
};
