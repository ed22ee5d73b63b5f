// Table-driven decoding of register blocks into a page's value labels. A page lists one row
// per shown value; the decoder joins the words, scales and formats them and sets the text of
// the widget that carries the row's object name. The widgets are looked up once, when the
// decoder is bound to the page's form; a row whose widget the form lacks is recorded in the
// binding (tests check that list is empty) and skipped.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <vector>

class FormBinding;
class QLabel;
class QLineEdit;

enum class RegisterType {
    Float, // two registers, IEEE single precision, first register the high half
    Long,  // two registers, signed 32-bit (two's complement), first register the high half
    ULong, // two registers, unsigned 32-bit
    Word,  // one register, unsigned 16-bit
    SWord, // one register, signed 16-bit
    Custom // DecoderRow::format builds the whole text from DecoderRow::width registers
};

// decimals value: scale and decimals follow the meter variant ("HF" tenths with 1 decimal,
// "HD" hundredths with 2); with any other variant the text is the unit alone.
inline constexpr int kByVariant = -1;

// decimals value: as many decimals as the magnitude of the row's exponent (see exponent).
inline constexpr int kByExponent = -2;
// Meters send decimal counts and exponents unchecked; a number format never gets more.
inline constexpr int kMaxDecimals = 9;

// Text of a Custom row, given the words at the row's offset (width of them, all present).
using CustomFormat = QString (*)(const quint16 *words);

struct DecoderRow
{
    quint16 start;                 // first register of the answer block the row belongs to
    quint16 offset;                // word index inside that answer
    RegisterType type;             // how the words are joined
    double divisor;                // the joined value is divided by it (ignored with kByVariant)
    int decimals;                  // fixed decimals, or kByVariant
    const char *unit;              // suffix appended as is (not translated), e.g. " V"; "" for none
    const char *widget;            // object name of the QLabel (or QLineEdit) that shows the text
    CustomFormat format = nullptr; // Custom rows only
    quint16 width = 0;             // Custom rows only: registers the row reads
    int exponent = -1; // word index of a signed decimal exponent E in the same answer, or -1:
                       // the value is multiplied by 10^E (before scale)
};

// 10 to the power e, by repeated multiplication with 10 or 0.1 as the meters' own software
// does; beyond the range of a double it is 0 or infinity.
double powerOfTen(int exponent);
// Decimals to show for a count the meter sends: 0 to kMaxDecimals.
int boundedDecimals(int decimals);
// The load type of the real-time pages: a float (two words) holding the character code of
// "C", "L" or "R"; any other value gives an empty text.
QString loadTypeText(const quint16 *words);

// A block of registers a page decodes: count registers from start. An answer of another
// length for the same start is not that block.
struct RegisterBlock
{
    quint16 start;
    quint16 count;
};
bool containsBlock(std::span<const RegisterBlock> blocks, quint16 start, quint16 count);

// The rows of several tables, one after the other, as one table.
std::vector<DecoderRow> joinRows(std::initializer_list<std::span<const DecoderRow>> parts);

// Registers a row reads (2 for Float/Long/ULong, 1 for Word/SWord, width for Custom).
int rowWidth(const DecoderRow &row);

// The text of one row for an answer of count words; a null QString when the row does not fit
// in the answer. Joins 32-bit values through modToFloat/modToLong.
QString formatRow(const DecoderRow &row, const quint16 *words, quint16 count);

class RegisterDecoder
{
public:
    RegisterDecoder() = default;
    // Binds every row to the QLabel (else QLineEdit) of its widget name in the form.
    RegisterDecoder(FormBinding &binding, std::span<const DecoderRow> rows);

    // Decodes an answer (start register, words in host order, count): every row with this
    // start whose words lie inside the answer is formatted first, then the texts are set in
    // table order. Returns how many rows were shown.
    int decode(quint16 start, const quint16 *words, quint16 count) const;

    // The text the row of that widget name shows now; empty when no bound row has the name.
    QString shownText(const char *widget) const;

private:
    struct Target
    {
        DecoderRow row;
        QLabel *label;
        QLineEdit *edit;
    };
    std::vector<Target> targets;
};
