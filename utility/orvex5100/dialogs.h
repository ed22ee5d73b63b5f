// The Orvex 5100 utility's dialogs of the shell: its forms, models and texts for the dialog
// classes the utilities share.
#pragma once

#include "aboutdlg.h"
#include "changepassword.h"
#include "connectsetting.h"
#include "inputpassword.h"

#include <memory>

namespace Orvex5100 {

// Permission level register of the meter; the password follows it.
inline constexpr quint16 permissionRegister = 0x0210;

ConnectSettingOptions connectSettingOptions();
AboutInfo aboutInfo();
std::unique_ptr<InputPassword> makeInputPassword();
std::unique_ptr<ChangePassword> makeChangePassword();

} // namespace Orvex5100
