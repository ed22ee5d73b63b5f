// The Orvex 7200 general settings page: the shared GeneralSettingsPage on this utility's form,
// plus what only this meter has: the CT2 ratings offered by the meter's CT input (0xF201), the
// address register (0x1044) and the energy of one output pulse.
#pragma once

#include "generalsettingspage.h"

#include <memory>

namespace Ui {
class GeneralSettings;
} // namespace Ui

namespace Orvex7200 {

// The texts the pulse-constant label is computed from.
struct PulseInputs
{
    bool primarySide;
    bool secondarySide;
    QString ct2; // the selected CT2 rating
    QString ct1;
    QString pt1;
    QString pt2;
    QString pulseConstant;
};

// "1 Pulse=..." for the measurement side, or empty when no side is chosen or the ratio has no
// value (a zero PT2 or pulse constant).
QString pulseConstantText(const PulseInputs &in);

// Whether pulses of this constant and width (ms) are too many for a meter of this CT2 rating
// to give out at full load: the user is asked before they are written.
bool pulsesMismatched(qint64 pulseConstant, qint64 pulseWidth, int ct2Rating);

// The CT2 ratings a CT input rating offers (one empty item for an unknown rating).
QStringList ct2Ratings(quint16 inputRating);

} // namespace Orvex7200

class GeneralSettings : public GeneralSettingsPage
{
    Q_OBJECT
public:
    explicit GeneralSettings(QWidget *parent = nullptr);
    ~GeneralSettings() override;

    void sendInitialQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;

    int ct2Value = 0; // the CT2 rating last read; 0 until then

protected:
    bool approveUpdate() override;
    bool ownReadsIn() const override { return addressRead; }

private:
    void updatePulseText();
    void showCt2Ratings(quint16 inputRating);

    std::unique_ptr<Ui::GeneralSettings> ui;
    bool addressRead = false; // the address register read on this connection
};
