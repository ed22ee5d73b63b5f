// What the device information pages of the meter utilities share: the two direct commands
// (set the meter clock from the edits or from the PC's clock, switch the relay on coil 0),
// their read-back and refusal hooks, and the texts decoded from the identity and clock
// registers. Each utility's page derives from it, builds its own form and calls bindForm(): the
// command widgets carry the same object names in every form.
//
// All texts are translated in the context "DeviceInformation", the pages' class name.
#pragma once

#include "meterpage.h"
#include "registerdecoder.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QTime>

#include <span>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

class DeviceCommandPage : public MeterPage
{
    Q_OBJECT
public:
    // Both commands are offered only while connected and no disconnect is pending: a command
    // queued without a connection would go out at the next connect, maybe to another meter.
    void updateButtonState() override;
    // Coil 0 read back: the relay combo box follows the meter.
    void handleF01Response(quint16 start, const quint8 *coils, quint16 count) override;
    // Code 2: the meter is sealed and refused the clock write; reported outside the callback.
    // Pages that answer only their own clock writes look at the query in flight.
    void handleExceptionResponse(RtuHandle handle, quint8 slave, int code) override;

    bool isPcTimeWritePending() const { return pcTimeWritePending; }

    // address + ",10,03,00,00,07,0E" + year, month, day, hour, minute, second, weekday
    // (0 Sunday .. 6 Saturday).
    static QString clockWriteQuery(const QDate &date, const QTime &time);
    // Whether a query text is such a clock write (any address).
    static bool isClockWrite(const QString &query);

    // Which exception answers bring the refusal box.
    enum class RefusalRule {
        AnyRequest,     // code 2 to whatever the page sent
        ClockWriteOnly, // code 2 to one of the page's clock writes
    };

    // Bound to the command widgets by bindForm.
    void on_okButton_clicked();
    void on_usePCTimeCheckBox_clicked(bool checked);
    void on_relayStatusButton_clicked();

public slots:
    void msgBoxExceptionResponse();

protected:
    explicit DeviceCommandPage(QWidget *parent = nullptr,
                               RefusalRule rule = RefusalRule::AnyRequest)
        : MeterPage(parent), refusalRule(rule)
    {
    }

    // Binds the command widgets of the utility's form, once; the page's constructor calls it
    // after setupUi, passing the binding on to bind its own widgets too.
    void bindForm(FormBinding &binding);

    // First step of a page's setPollingQuery: a confirmed PC-time clock write takes this turn
    // (true: nothing else to build). The PC's clock is read now. When one-shot queries wait,
    // the write goes ahead of them, since the scheduler would otherwise hand out one of them
    // and the write would be lost.
    bool placePendingClockWrite();

    // The whole periodic read of a device page: a pending PC-time write takes the turn; else
    // the full models (index 3, 4) read the status block and the clock block (0x0300, 7
    // registers) in turn, the basic model (index 2) the status block alone, no known model
    // nothing. The shared step moves on with every read, not with the write.
    void setDevicePollingQuery(const QString &statusRead);

    // The end of every device page's construction, once its own widgets are bound: the
    // visibility of the model's rows, the command buttons, the date edit's calendar; nothing
    // shows the rating row (its label is still filled).
    void finishForm();

    // The one-shot reads of a device page: the page's own read first (or nullptr), the
    // identity blocks, the page's own read before the relay (or nullptr), the relay coil.
    void queueDeviceReads(const char *first, const char *beforeRelay);

    // Whether an answer is one of the page's blocks and not a rating code without a text (that
    // leaves the label as it was).
    static bool takesAnswer(std::span<const RegisterBlock> blocks, quint16 start,
                            const quint16 *words, quint16 count);

private:
    bool commandsAllowed() const;

    // The form's command widgets, by their shared object names.
    QDateEdit *dateEdit = nullptr;
    QTimeEdit *timeEdit = nullptr;
    QCheckBox *usePCTimeCheckBox = nullptr;
    QPushButton *okButton = nullptr;
    QComboBox *relayStatusComboBox = nullptr; // "ON" at index 0, "OFF" at index 1
    QPushButton *relayStatusButton = nullptr;
    QWidget *ratingCaption = nullptr;
    QWidget *ratingLabel = nullptr;
    bool pcTimeWritePending = false;
    RefusalRule refusalRule;
};

// Texts of the device pages' identity, clock and status registers. Register text is two
// characters per word, the high byte first.
namespace DeviceText {

// count words as 2 * count Latin-1 characters, zero bytes included.
QByteArray registerChars(const quint16 *words, int count);
// The first four characters and the model: " (<series><digit>)" when character 0 is 'H',
// character 1 one of variantLetters and character 3 a digit 1 to 4, else the translated
// " (Unknown)". Reads 2 words. E.g. series "Orvex 710", letters "DF".
QString deviceTypeText(const quint16 *words, const char *series, const char *variantLetters);
// 3 words YYMMDD: "20YY-MM-DD".
QString releaseDateText(const quint16 *words);
// 16 words: the text up to the first zero byte.
QString serialNumberText(const quint16 *words);
// 6 words year, month, day, hour, minute, second: "2026-12-05 09:07:03", as they come.
QString clockText(const quint16 *words);
// 0 "Sunday" .. 6 "Saturday", translated; an empty (not null) text for other values.
QString weekdayName(quint16 day);
// The same of the first word (a decoder row of width 1).
QString weekdayText(const quint16 *words);
// 2 words: a version's four characters, e.g. "2.01".
QString versionText(const quint16 *words);
// The rated-current word: codes 0 and 1 both name "10(80) A"; other codes have no text, and
// a page leaves its label as it was.
bool knownRating(quint16 code);
QString ratingText(const quint16 *words);

// The clock and identity registers every meter series has alike.
inline constexpr quint16 clockStart = 0x0300;
inline constexpr quint16 identificationStart = 0xF000;
inline constexpr quint16 serialStart = 0xF040;
inline constexpr quint16 ratingRegister = 0xF204;

// The decoder rows of the clock block (dateLabel, weekLabel).
std::span<const DecoderRow> clockRows();
// The decoder rows of the identity blocks: type (the series' text), versions, release date,
// serial number, rating.
std::vector<DecoderRow> identityRows(CustomFormat typeText,
                                     CustomFormat ratingText = &DeviceText::ratingText);

// Window-text colours of the status labels.
inline constexpr QRgb blueText = qRgb(0, 70, 213);
inline constexpr QRgb redText = qRgb(255, 0, 0);
inline constexpr QRgb keepColour = 0; // the label keeps the form's colours
// The colour as the label's window text in all colour groups, on a default palette.
void setTextColour(QLabel *label, QRgb colour);

} // namespace DeviceText

// One state of a device page's status block: a bit of a word, or a word equal to a value,
// shown in a label as one of two texts (translated in "DeviceInformation") and colours.
struct StatusFlag
{
    quint16 word;
    quint16 mask;   // bit test when non-zero
    quint16 equals; // else the whole word is compared
    const char *whenTrue;
    const char *whenFalse;
    QRgb trueColour; // DeviceText::keepColour: the form's colour stays
    QRgb falseColour;
    const char *widget;

    constexpr bool holds(quint16 value) const
    {
        return mask != 0 ? (value & mask) != 0 : value == equals;
    }
};

// The flags every meter series shows from its status block at 0x0100 (the Orvex 7100's and the
// Orvex 5100's alike; word 7, 0x0107, is the seal status).
namespace DeviceFlags {
using namespace DeviceText;
inline constexpr StatusFlag reactiveDirection{0,
                                              1u << 5,
                                              0,
                                              QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
                                              QT_TRANSLATE_NOOP("DeviceInformation", "Positive"),
                                              keepColour,
                                              keepColour,
                                              "VARDirectionLabel"};
inline constexpr StatusFlag activeDirection{0,
                                            1u << 4,
                                            0,
                                            QT_TRANSLATE_NOOP("DeviceInformation", "Negative"),
                                            QT_TRANSLATE_NOOP("DeviceInformation", "Positive"),
                                            keepColour,
                                            keepColour,
                                            "WattDirectionLabel"};
inline constexpr StatusFlag demandMode{0,
                                       1u << 1,
                                       0,
                                       QT_TRANSLATE_NOOP("DeviceInformation", "Interval"),
                                       QT_TRANSLATE_NOOP("DeviceInformation", "Sliding"),
                                       keepColour,
                                       keepColour,
                                       "dmdComputeModeLabel"};
inline constexpr StatusFlag relay{2,
                                  1u << 4,
                                  0,
                                  QT_TRANSLATE_NOOP("DeviceInformation", "Off"),
                                  QT_TRANSLATE_NOOP("DeviceInformation", "On"),
                                  keepColour,
                                  keepColour,
                                  "relayStatusLabel"};
inline constexpr StatusFlag programming{2,
                                        1u << 3,
                                        0,
                                        QT_TRANSLATE_NOOP("DeviceInformation", "Enabled"),
                                        QT_TRANSLATE_NOOP("DeviceInformation", "Disabled"),
                                        blueText,
                                        redText,
                                        "IfProgrammeAllowLabel"};
inline constexpr StatusFlag seal{7,
                                 0,
                                 10,
                                 QT_TRANSLATE_NOOP("DeviceInformation", "Sealed"),
                                 QT_TRANSLATE_NOOP("DeviceInformation", "Open"),
                                 redText,
                                 blueText,
                                 "sealsStatusLabel"};
} // namespace DeviceFlags

// The labels of a page's status flags, bound once to the page's form.
class StatusFlagLabels
{
public:
    StatusFlagLabels() = default;
    StatusFlagLabels(FormBinding &binding, std::span<const StatusFlag> flags);

    // Sets each flag's colour, then its text, from the status block's words.
    void show(const quint16 *block, quint16 count) const;

private:
    std::vector<std::pair<StatusFlag, QLabel *>> labels;
};
