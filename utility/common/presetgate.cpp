#include "presetgate.h"

namespace {

constexpr quint16 sealedValue = 10;
constexpr int highAuthority = 2; // levels at or below it may preset energy

} // namespace

void PresetGate::forget()
{
    sealed.reset();
    permissionLevel.reset();
    valuesConditions.reset();
}

void PresetGate::setSealStatus(quint16 word)
{
    sealed = word == sealedValue;
}

void PresetGate::setPermissionLevel(quint16 level)
{
    permissionLevel = level;
}

void PresetGate::setValuesShown(const QString &conditions)
{
    valuesConditions = conditions;
}

void PresetGate::clearValues()
{
    valuesConditions.reset();
}

bool PresetGate::ready(const QString &conditions) const
{
    return sealed.has_value() && permissionLevel.has_value() && valuesConditions == conditions;
}

PresetGate::Refusal PresetGate::refusal() const
{
    if (!sealed.has_value() || *sealed)
        return Refusal::Sealed;
    if (!permissionLevel.has_value() || *permissionLevel > highAuthority)
        return Refusal::LowAuthority;
    return Refusal::None;
}
