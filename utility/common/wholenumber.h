// The one reading of a whole number typed into a field that a word holds: decimal digits, and
// optionally a point with only zeros behind it ("12.0" is 12, written faithfully). A real
// fraction ("12.5"), a sign, an exponent or a blank is no whole number.
#pragma once

#include <QStringView>

#include <optional>

// The number, or nothing when the text is no whole number or lies beyond largest.
std::optional<quint32> parseWholeNumber(QStringView text, quint32 largest);
