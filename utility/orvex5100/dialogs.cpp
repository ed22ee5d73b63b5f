#include "dialogs.h"

#include "ui_changepassword.h"
#include "ui_connectsetting.h"
#include "ui_inputpassword.h"

namespace Orvex5100 {

ConnectSettingOptions connectSettingOptions()
{
    ConnectSettingOptions options;
    options.form = setUpForm<Ui::ConnectSetting, QDialog>;
    // No "Orvex 5104" item: that model is known from the meter's identification only.
    options.models = {QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 5102")),
                      QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 5103"))};
    options.displayComboBox = "deviceDisplayComboBox";
    options.helpButton = "comHelpButton";
    // The interval is any text; OK reads it as a number and brings it into 0..60000.
    options.validateScanInterval = false;
    return options;
}

AboutInfo aboutInfo()
{
    // No web site of the maker's to show: no link.
    return {QStringLiteral("1.3 (20150906)"), QString(), QString(),
            QStringLiteral(
                QT_TRANSLATE_NOOP("AboutDlg", "Copyright (C) 2015 Orvex. All rights reserved."))};
}

std::unique_ptr<InputPassword> makeInputPassword()
{
    return std::make_unique<InputPassword>(setUpForm<Ui::InputPassword, QDialog>);
}

std::unique_ptr<ChangePassword> makeChangePassword()
{
    // The current password follows the permission level, the new one follows it.
    return std::make_unique<ChangePassword>(setUpForm<Ui::ChangePassword, QDialog>,
                                            quint16(permissionRegister + 1));
}

} // namespace Orvex5100
