// The energy-combination formulas of the general settings pages whose forms hold the
// Ep_combi definition and the two Eq_combi groups (the Orvex7100 and the Orvex5100).
#pragma once

#include "generalsettingsblock.h"

#include <span>

// Ep_combi only (the smaller page).
std::span<const CombiFormula> epCombiFormulas();
// Ep_combi, Eq_combi1 and Eq_combi2 (the full page).
std::span<const CombiFormula> epEqCombiFormulas();
