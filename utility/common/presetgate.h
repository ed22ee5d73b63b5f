// What a page must have read on this connection before it offers energy presetting: the seal
// status, the permission level and the values the dialog is filled from. What is not known
// grants nothing: unknown seal counts as sealed, an unknown level as low authority. A lost
// answer is asked for again: the page's polling rotation sends missingRead() in a step of its
// own until the gate knows both.
#pragma once

#include <QString>

#include <optional>

class PresetGate
{
public:
    enum class Refusal { None, Sealed, LowAuthority };

    // The registers of the meter's seal status and permission level.
    explicit PresetGate(quint16 sealRegister = 0x0107, quint16 permissionRegister = 0x0210);

    // A (re)connection may reach another meter: what was known before no longer counts.
    void forget();

    // The one-register read of what is still unknown (the seal status first, then the
    // permission level) at the current device address; empty once both are known.
    QString missingRead() const;

    // Register words as read: seal status 10 is sealed; levels up to 2 are high authority.
    void setSealStatus(quint16 word);
    void setPermissionLevel(quint16 level);

    // The values now shown were decoded under these conditions (variant, layout, month...);
    // they count only while the page's conditions are still the same.
    void setValuesShown(const QString &conditions);
    void clearValues();

    // Seal status and level known and the values shown under these conditions.
    bool ready(const QString &conditions) const;
    // Why presetting is refused, checked in this order: seal, then authority.
    Refusal refusal() const;

    // Shows why presetting is refused (a "Prompt" box without a parent window); true when it
    // was refused.
    bool refuse() const;

private:
    quint16 sealRegister;
    quint16 permissionRegister;
    std::optional<bool> sealed;
    std::optional<int> permissionLevel;
    std::optional<QString> valuesConditions;
};
