// The quantities an alarm channel can watch and an alarm record names: their numbers, names,
// units, how a 16-bit threshold word is scaled, and which of them each wiring method offers.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace AlarmCatalogue {

// The number written for a channel that watches nothing the catalogue names.
inline constexpr int noParameter = 255;

// The names offered under a wiring method (0 "3LN", 1 "2LL", 2 "1LL", 3 "1LN"), in number
// order; any other method gives a list of one empty name.
QStringList parameterList(int wiringMethod);

// Name of a number (0 to 28), empty for any other number.
QString parameterName(int number);
// Number of a name, compared exactly; noParameter for any other text.
int parameterNumber(const QString &name);
// Unit shown beside a threshold: "A", "V", "Hz", "kW", "kVA", "kvar"; empty for the power
// factors and for numbers without a name.
QString parameterUnit(int number);

// Value of one count of a threshold or record value, and the decimals shown, by number:
// 0.1 for voltages, 0.01 for the frequency, 0.001 for everything else.
double stepOf(int number);
int decimalsOf(int number);

// The same by the name a parameter combo box shows; the write factor is 1 / step.
double writeFactor(const QString &name);
int valueDecimals(const QString &name);
double valueStep(const QString &name);

int clampToInt16(qint64 value);

// Threshold word as shown under that name: fixed point with the name's decimals.
QString thresholdText(quint16 word, const QString &name);
// Threshold word of a shown value: times the write factor, halves rounded upward, then held
// to a signed 16-bit word. No value for text that is no number.
std::optional<quint16> thresholdWord(const QString &text, const QString &name);
// The same for a value already read as a number.
quint16 thresholdWord(double value, const QString &name);

} // namespace AlarmCatalogue
