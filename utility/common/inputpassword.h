// The meter password entry of the permission upgrade: checks the entry and keeps its value in
// enteredPassword; the general-settings pages send it with queuePermissionRequest.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class InputPassword;
}

// A meter password is exactly four decimal digits (leading zeros count).
bool isFourDigitPassword(const QString &text);

// The permission upgrade write: level 2 and the entered password to registers 0x0210 and
// 0x0211 of the meter at deviceAddress.
QString permissionRequestQuery(int address, int password);
// Queues that write with the password masked in the TXD line, then forgets the password:
// it lives no longer than needed to queue its one write.
void queuePermissionRequest();

class InputPassword : public QDialog
{
    Q_OBJECT
public:
    explicit InputPassword(QWidget *parent = nullptr);
    ~InputPassword() override;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    std::unique_ptr<Ui::InputPassword> ui;
};
