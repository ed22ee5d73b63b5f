/*
 * Keeps what was read on this connection about seal status, permission level and the conditions
 * the shown values were decoded under, and decides from them whether energy presetting may go on.
 * Pages feed register words through the setters and send missingRead() until it is empty. They
 * then check ready() for their current conditions and call refuse(), which turns refusal() into a
 * message box.
 */
#include "presetgate.h"

#include "comm.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

constexpr quint16 sealedValue = 10;
constexpr int highAuthority = 2; // levels at or below it may preset energy

} // namespace

PresetGate::PresetGate(quint16 sealRegister, quint16 permissionRegister)
    : sealRegister(sealRegister), permissionRegister(permissionRegister)
{
}

QString PresetGate::missingRead() const
{
    const auto readOf = [](quint16 reg) {
        // Function 03 read of one register, for example at 0x0107, at the current address.
        return addressField() + QStringLiteral(",03") + wordToQueryBytes(reg) + wordToQueryBytes(1);
    };
    if (!sealed.has_value())
        return readOf(sealRegister);
    if (!permissionLevel.has_value())
        return readOf(permissionRegister);
    return {};
}

void PresetGate::forget()
{
    sealed.reset();
    permissionLevel.reset();
    valuesConditions.reset();
}

void PresetGate::setSealStatus(quint16 word)
{
    // Only the exact word 10 counts as sealed; any other value, 0 included, counts as unsealed.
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
    // An unset optional never equals a string, so after clearValues() or forget() this stays false
    // until setValuesShown is called again.
    return sealed.has_value() && permissionLevel.has_value() && valuesConditions == conditions;
}

PresetGate::Refusal PresetGate::refusal() const
{
    if (!sealed.has_value() || *sealed)
        return Refusal::Sealed;
    // Level 2 passes and level 3 is refused, since lower numbers mean more authority.
    if (!permissionLevel.has_value() || *permissionLevel > highAuthority)
        return Refusal::LowAuthority;
    return Refusal::None;
}

bool PresetGate::refuse() const
{
    switch (refusal()) {
    case Refusal::Sealed:
        QMessageBox::information(
            nullptr, QCoreApplication::translate("PresetGate", "Prompt"),
            QCoreApplication::translate("PresetGate",
                                        "Energy data can't be modified under seal status!"));
        return true;
    case Refusal::LowAuthority:
        QMessageBox::information(
            nullptr, QCoreApplication::translate("PresetGate", "Prompt"),
            QCoreApplication::translate(
                "PresetGate", "Invalid permissions. Please upgrade it in General Settings first!"));
        return true;
    case Refusal::None:
        break;
    }
    return false;
}
