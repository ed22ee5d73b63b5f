// The entries of the energy presetting dialogs: an edit's text read as kWh (unit suffix
// allowed), scaled to the meter's register resolution, rounded and tested against a limit.
#pragma once

#include <QString>

#include <optional>

// Register units per kWh for the meter variant: 10 for "HF", 100 for "HD", 0 (no scaling
// defined) for any other text.
int energyScale(const QString &variant);

// The register value an entry stands for: the number (trailing unit dropped) times scale,
// rounded half up. nullopt for an empty text, a text without a number, a value that is not
// finite, or scale 0: such an entry must be refused, never written as 0. The value is kept as
// a double, so an entry of any size can still be compared with the limits.
std::optional<double> presetValue(const QString &text, int scale);

// Signed entries lie in [-limit, limit], unsigned ones in [0, limit].
bool presetInRange(double value, bool isSigned, qint64 limit);

// The 32 bits written for a value that passed presetInRange (two's complement when negative).
quint32 presetBits(double value);
