/*
 * Runs the three dialog test classes under one QApplication and exits with 1 if any of them
 * reported a failure.
 */
#include "dialogtesting.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runConnectSettingTests(argc, argv);
    failures += runPasswordDialogTests(argc, argv);
    failures += runAboutDlgTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
