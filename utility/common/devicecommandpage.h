// What the device information pages of the meter utilities share: the two direct commands
// (set the meter clock from the edits or from the PC's clock, switch the relay on coil 0),
// their read-back and refusal hooks, and the texts decoded from the identity and clock
// registers. Each utility's page derives from it, builds its own form and calls bindForm(): the
// command widgets carry the same object names in every form.
//
// All texts are translated in the context "DeviceInformation", the pages' class name.
#pragma once

#include "meterpage.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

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
    void handleExceptionResponse(RtuHandle handle, quint8 slave, int code) override;

    bool isPcTimeWritePending() const { return pcTimeWritePending; }

    // address + ",10,03,00,00,07,0E" + year, month, day, hour, minute, second, weekday
    // (0 Sunday .. 6 Saturday).
    static QString clockWriteQuery(const QDate &date, const QTime &time);

    // Bound to the command widgets by bindForm.
    void on_okButton_clicked();
    void on_usePCTimeCheckBox_clicked(bool checked);
    void on_relayStatusButton_clicked();

public slots:
    void msgBoxExceptionResponse();

protected:
    explicit DeviceCommandPage(QWidget *parent = nullptr) : MeterPage(parent) {}

    // Binds the command widgets of the utility's form, once; the page's constructor calls it
    // after setupUi, passing the binding on to bind its own widgets too.
    void bindForm(FormBinding &binding);

    // First step of a page's setPollingQuery: a confirmed PC-time clock write takes this turn
    // (true: nothing else to build). The PC's clock is read now. When one-shot queries wait,
    // the write goes ahead of them, since the scheduler would otherwise hand out one of them
    // and the write would be lost.
    bool placePendingClockWrite();

private:
    bool commandsAllowed() const;

    // The form's command widgets, by their shared object names.
    QDateEdit *dateEdit = nullptr;
    QTimeEdit *timeEdit = nullptr;
    QCheckBox *usePCTimeCheckBox = nullptr;
    QPushButton *okButton = nullptr;
    QComboBox *relayStatusComboBox = nullptr; // "ON" at index 0, "OFF" at index 1
    QPushButton *relayStatusButton = nullptr;
    bool pcTimeWritePending = false;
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

// Window-text colours of the status labels.
inline constexpr QRgb blueText = qRgb(0, 70, 213);
inline constexpr QRgb redText = qRgb(255, 0, 0);
// The colour as the label's window text in all colour groups, on a default palette.
void setTextColour(QLabel *label, QRgb colour);

} // namespace DeviceText
