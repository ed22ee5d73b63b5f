// The Orvex 7200 general settings block as tables for GeneralSettingsPage.
#pragma once

#include "generalsettingsblock.h"

namespace Orvex7200 {

const GeneralSettingsLayout &generalSettingsLayout();

} // namespace Orvex7200
