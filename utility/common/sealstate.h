// The seal rule of the time-of-use and daylight-saving pages: both refuse a write while the
// meter's seal status reads 10 and its seal options mark these settings as sealed. Where the
// two words live and which option bits count differ between the meter series.
#pragma once

#include "comm.h"

#include <QString>
#include <QStringList>

struct SealRegisters
{
    quint16 status;      // seal status, 10 = sealed
    quint16 options;     // seal options
    quint16 optionsMask; // the option bits that make these settings a sealed component
};

// Orvex 7100 and Orvex 5100 meters: any option bit counts; Orvex 7200 meters: only bit 0 of
// 0x0209 ("Device Clock + TOU Related"), status at 0x0101.
inline constexpr SealRegisters orvex7100Seal{0x0107, 0x020F, 0xFFFF};
inline constexpr SealRegisters orvex5100Seal = orvex7100Seal;
inline constexpr SealRegisters orvex7200Seal{0x0101, 0x0209, 0x0001};

class SealState
{
public:
    explicit SealState(const SealRegisters &registers) : regs(registers) {}

    // The two one-register reads: seal status, then seal options.
    QString statusRead() const { return readOf(regs.status); }
    QString optionsRead() const { return readOf(regs.options); }

    // Takes an answer for one of the two registers; false for any other answer.
    bool take(quint16 start, const quint16 *words, quint16 count)
    {
        if (count != 1 || !words)
            return false;
        if (start == regs.status) {
            sealed = words[0] == sealedValue;
            statusIn = true;
            return true;
        }
        if (start == regs.options) {
            optionsSet = (words[0] & regs.optionsMask) != 0;
            optionsIn = true;
            return true;
        }
        return false;
    }

    // A new connection may reach another meter: its answers are awaited anew.
    void forget() { statusIn = optionsIn = false; }
    // Both answers in since the last forget(): only then does refusesWrites() say the truth.
    bool isKnown() const { return statusIn && optionsIn; }

    // Both answers seen and both set; until they come the meter counts as not sealed.
    bool refusesWrites() const { return sealed && optionsSet; }
    bool isSealed() const { return sealed; }
    bool areOptionsSet() const { return optionsSet; }

private:
    static constexpr quint16 sealedValue = 10;

    static QString readOf(quint16 reg)
    {
        return addressField() + QStringLiteral(",03") + wordToQueryBytes(reg) +
               QStringLiteral(",00,01");
    }

    SealRegisters regs;
    bool sealed = false;
    bool optionsSet = false;
    bool statusIn = false;
    bool optionsIn = false;
};
