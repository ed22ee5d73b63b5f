/*
 * Sets the application's name, version and icon, then shows one Startdeck window for the
 * executable's directory and the system language until it quits.
 */
#include "startdeck.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Startdeck"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/startdeck/startdeck.png")));

    Startdeck window(QCoreApplication::applicationDirPath(), QLocale::system().language());
    window.show();
    return app.exec();
}
