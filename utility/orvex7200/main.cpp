/*
 * Creates the application object, then hands runUtility a factory that builds the main window.
 */
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runUtility([] { return new MainWindow; });
}
