/*
 * Catalogue of the 29 quantities numbered 0 to 28, with their names, their units by number range,
 * the numbers each wiring method offers, and the fixed-point scale of their 16-bit threshold
 * words. The name-based functions first look the number up by exact text, so an unknown name
 * becomes noParameter and gets the 0.001 scale. thresholdText and thresholdWord convert between a
 * signed word and its shown text in opposite directions.
 */
#include "alarmcatalogue.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace AlarmCatalogue {

namespace {

// Names by number; the settings page maps a combo box text back by exact comparison, so
// these are never translated.
constexpr const char *names[] = {
    "Current Total",
    "Phase Current A",
    "Phase Current B",
    "Phase Current C",
    "Average Phase Voltage",
    "Phase Voltage A",
    "Phase Voltage B",
    "Phase Voltage C",
    "Average Line Voltage",
    "Line Voltage AB",
    "Line Voltage BC",
    "Line Voltage CA",
    "Frequency",
    "Total Active Power",
    "Active Power Phase A",
    "Active Power Phase B",
    "Active Power Phase C",
    "Total Apparent Power",
    "Apparent Power Phase A",
    "Apparent Power Phase B",
    "Apparent Power Phase C",
    "Total Reactive Power",
    "Reactive Power Phase A",
    "Reactive Power Phase B",
    "Reactive Power Phase C",
    "Total Power Factor",
    "Power Factor Phase A",
    "Power Factor Phase B",
    "Power Factor Phase C",
};
constexpr int nameCount = int(std::size(names));

// Units by ranges of numbers: up to and including last.
struct UnitRange
{
    int last;
    const char *unit;
};
// The first range whose last is at least the number wins. For example, 14 passes 3, 11 and 12 and
// gets "kW" from 16. Numbers 25 to 28 match no range and get no unit.
constexpr UnitRange unitRanges[] = {{3, "A"},   {11, "V"},   {12, "Hz"},
                                    {16, "kW"}, {20, "kVA"}, {24, "kvar"}};

// What each wiring method measures.
constexpr int threePhaseFourWire[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                      15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
constexpr int threePhaseThreeWire[] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 17, 21, 25};
constexpr int splitPhase[] = {0,  1,  2,  4,  5,  6,  9,  12, 13, 14,
                              15, 17, 18, 19, 21, 22, 23, 25, 26, 27};
constexpr int singlePhase[] = {1, 5, 12, 13, 17, 21, 25};
// Indexed by wiring method number 0 to 3, and each list is in number order.
constexpr std::span<const int> wiringLists[] = {threePhaseFourWire, threePhaseThreeWire, splitPhase,
                                                singlePhase};

bool isVoltage(int number)
{
    return number >= 4 && number <= 11;
}

constexpr int frequency = 12;

} // namespace

QStringList parameterList(int wiringMethod)
{
    if (wiringMethod < 0 || wiringMethod >= int(std::size(wiringLists)))
        return {QString()};
    QStringList list;
    for (const int number : wiringLists[wiringMethod])
        list << parameterName(number);
    return list;
}

QString parameterName(int number)
{
    return number >= 0 && number < nameCount ? QString::fromLatin1(names[number]) : QString();
}

int parameterNumber(const QString &name)
{
    for (int number = 0; number < nameCount; ++number) {
        if (name == QLatin1String(names[number]))
            return number;
    }
    return noParameter;
}

QString parameterUnit(int number)
{
    if (number < 0)
        return {};
    for (const UnitRange &range : unitRanges) {
        if (number <= range.last)
            return QString::fromLatin1(range.unit);
    }
    return {};
}

double stepOf(int number)
{
    // noParameter (255), like every number that is neither a voltage nor the frequency, gets
    // 0.001.
    return isVoltage(number) ? 0.1 : number == frequency ? 0.01 : 0.001;
}

int decimalsOf(int number)
{
    return isVoltage(number) ? 1 : number == frequency ? 2 : 3;
}

double writeFactor(const QString &name)
{
    const int number = parameterNumber(name);
    // For example, "Frequency" gives 100, and an unknown name gives 1000.
    return isVoltage(number) ? 10 : number == frequency ? 100 : 1000;
}

int valueDecimals(const QString &name)
{
    return decimalsOf(parameterNumber(name));
}

double valueStep(const QString &name)
{
    return stepOf(parameterNumber(name));
}

int clampToInt16(qint64 value)
{
    return int(std::clamp<qint64>(value, -32768, 32767));
}

QString thresholdText(quint16 word, const QString &name)
{
    // The word is read as signed. For example, 0xFFF6 under a voltage name is -10 counts and shows
    // as "-1.0".
    return QString::number(valueStep(name) * qint16(word), 'f', valueDecimals(name));
}

quint16 thresholdWord(double value, const QString &name)
{
    // Halves round upward: 0.25 V is 2.5 counts, and floor(3.0) gives 3. For -0.25 V, floor(-2.0)
    // gives -2.
    const double scaled = std::floor(value * writeFactor(name) + 0.5);
    // Held before the conversion to an integer, which a huge value would overflow.
    const double held = qBound(-32768.0, std::isnan(scaled) ? 0.0 : scaled, 32767.0);
    // Negative counts become their two's-complement word, so -2 gives 0xFFFE. A value of 40000 V
    // was already held at 32767.
    return quint16(qint16(clampToInt16(qint64(held))));
}

std::optional<quint16> thresholdWord(const QString &text, const QString &name)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text with anything besides a number after trimming is refused, and so is parsed text that is
    // infinite or NaN.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return thresholdWord(value, name);
}

} // namespace AlarmCatalogue
