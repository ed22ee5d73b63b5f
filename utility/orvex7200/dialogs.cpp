#include "dialogs.h"

#include "pagetable.h"
#include "ui_changepassword.h"
#include "ui_connectsetting.h"
#include "ui_inputpassword.h"

namespace Orvex7200 {

ConnectSettingOptions connectSettingOptions()
{
    ConnectSettingOptions options;
    options.form = setUpForm<Ui::ConnectSetting, QDialog>;
    // The Orvex 7205 is not offered: it is known only from a stored DeviceType.
    options.models = {QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 7202")),
                      QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 7203")),
                      QStringLiteral(QT_TRANSLATE_NOOP("ConnectSetting", "Orvex 7204"))};
    return options; // no display row
}

AboutInfo aboutInfo()
{
    // No web site of the maker's to show: no link.
    return {QStringLiteral("2.2 (20160301)"), QString(), QString(),
            QStringLiteral(
                QT_TRANSLATE_NOOP("AboutDlg", "Copyright (C) 2016 Orvex. All rights reserved."))};
}

std::unique_ptr<InputPassword> makeInputPassword()
{
    return std::make_unique<InputPassword>(setUpForm<Ui::InputPassword, QDialog>);
}

std::unique_ptr<ChangePassword> makeChangePassword()
{
    return std::make_unique<ChangePassword>(setUpForm<Ui::ChangePassword, QDialog>,
                                            passwordRegister);
}

} // namespace Orvex7200
