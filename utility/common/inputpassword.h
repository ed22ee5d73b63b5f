// The meter password entry of the permission upgrade: checks the entry and keeps its value in
// enteredPassword; the general-settings pages send it with queuePermissionRequest.
#pragma once

#include "formbinding.h"

#include <QDialog>
#include <memory>

class QLineEdit;

// A meter password is exactly four decimal digits (leading zeros count).
bool isFourDigitPassword(const QString &text);

// The permission upgrade write: level 2 and the entered password to permissionRegister and
// the register after it, at the meter at address. The register differs between meter series.
QString permissionRequestQuery(int address, quint16 permissionRegister, int password);
// Queues that write with the password masked in the TXD line, then forgets the password:
// it lives no longer than needed to queue its one write.
void queuePermissionRequest(quint16 permissionRegister);

class InputPassword : public QDialog
{
    Q_OBJECT
public:
    // form: the utility's form (setUpForm<Ui::InputPassword>).
    explicit InputPassword(FormSetup<QDialog> form, QWidget *parent = nullptr);
    ~InputPassword() override;

    // Names of widgets the form lacks (empty for a sound form).
    const QStringList &missingWidgets() const { return missing; }

    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    std::unique_ptr<FormHolder> form;
    QStringList missing;
    QLineEdit *inputPasswordEdit = nullptr;
};
