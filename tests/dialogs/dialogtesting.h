// Helpers of the dialog tests: answering modal boxes, and the globals back to a fresh start.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers every message box that becomes the active modal widget while it lives (its OK, else
// Escape), and keeps what each one said.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer();
    const QList<SeenBox> &seen() const { return boxes; }
    QStringList texts() const;

private:
    void answer();
    QTimer timer;
    QList<SeenBox> boxes;
};

// The communication layer's globals as at program start; program directory at dir.
void resetShellState(const QString &programDir);

int runConnectSettingTests(int argc, char **argv);
int runPasswordDialogTests(int argc, char **argv);
int runAboutDlgTests(int argc, char **argv);
