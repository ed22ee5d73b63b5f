#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // This utility builds its window (and first page) before it loads the library.
    return runUtility([] { return new MainWindow; }, QStringLiteral("Rtulink"),
                      LibraryLoad::AfterWindow);
}
