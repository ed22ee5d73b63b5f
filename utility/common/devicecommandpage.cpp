/*
 * Implements the device pages' two commands and the texts shown from their identity, clock and
 * status registers. A clock write from the edits, or a relay write followed by a coil read-back,
 * is appended to the one-shot queries. A PC-time write is only flagged at confirmation and is
 * built by placePendingClockWrite at the page's next polling turn. Answers come back through
 * handleF01Response, which moves the relay combo box, and handleExceptionResponse, which brings
 * the sealed-meter box after a delay on the event loop. The DeviceText functions turn register
 * words into label texts for decoder rows, and StatusFlagLabels paints each status flag's label
 * from the status block.
 */
#include "devicecommandpage.h"

#include "comm.h"
#include "formbinding.h"
#include "shellwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>

#include <climits>

namespace {

constexpr int refusalCode = 2;     // a sealed meter refuses the clock write
constexpr int refusalDelayMs = 10; // the box is shown from the event loop, not the callback
constexpr char clockWriteFields[] = ",10,03,00,00,07,0E"; // 0x0300, 7 registers, 14 bytes
constexpr int relayOnIndex = 0;
constexpr int relayOffIndex = 1;

// Reads coil 0 alone, the only answer handleF01Response accepts.
QString relayReadQuery()
{
    return addressField() + QStringLiteral(",01,00,00,00,01");
}

// No is the default button, and any answer other than Yes counts as a refusal.
bool askYes(const QString &title, const QString &text)
{
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

// Each field goes out as one word. Qt numbers weekdays 1 (Monday) to 7 (Sunday), so % 7 turns
// Sunday into 0 and leaves Saturday at 6.
QString DeviceCommandPage::clockWriteQuery(const QDate &date, const QTime &clock)
{
    return addressField() + QLatin1String(clockWriteFields) + wordToQueryBytes(date.year()) +
           wordToQueryBytes(date.month()) + wordToQueryBytes(date.day()) +
           wordToQueryBytes(clock.hour()) + wordToQueryBytes(clock.minute()) +
           wordToQueryBytes(clock.second()) + wordToQueryBytes(date.dayOfWeek() % 7);
}

// The leading comma of the fields is matched from the first comma on, so any address passes. A
// text with no comma, or one starting with a comma, is not a clock write.
bool DeviceCommandPage::isClockWrite(const QString &query)
{
    const qsizetype comma = query.indexOf(QLatin1Char(','));
    return comma > 0 && query.mid(comma).startsWith(QLatin1String(clockWriteFields));
}

void DeviceCommandPage::bindForm(FormBinding &binding)
{
    // The clock command: the edits, or the PC's clock when the box is ticked.
    dateEdit = binding.get<QDateEdit>("dateEdit");
    timeEdit = binding.get<QTimeEdit>("timeEdit");
    usePCTimeCheckBox = binding.get<QCheckBox>("usePCTimeCheckBox");
    connect(usePCTimeCheckBox, &QCheckBox::clicked, this,
            &DeviceCommandPage::on_usePCTimeCheckBox_clicked);
    okButton = binding.get<QPushButton>("okButton");
    connect(okButton, &QPushButton::clicked, this, &DeviceCommandPage::on_okButton_clicked);

    // The relay command.
    relayStatusComboBox = binding.get<QComboBox>("relayStatusComboBox");
    relayStatusButton = binding.get<QPushButton>("relayStatusButton");
    connect(relayStatusButton, &QPushButton::clicked, this,
            &DeviceCommandPage::on_relayStatusButton_clicked);

    // These two widgets are kept only so finishForm can hide them.
    ratingCaption = binding.get<QWidget>("CTType");
    ratingLabel = binding.get<QWidget>("CTTypeLabel");
}

// Runs after every widget is bound, because it reads the edits and buttons and hides the rating
// widgets.
void DeviceCommandPage::finishForm()
{
    updateFieldVisibility();
    updateButtonState();
    dateEdit->setCalendarPopup(true);
    ratingCaption->hide();
    ratingLabel->hide();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

// Null entries are skipped. The fixed reads match identityRows: nine words from
// identificationStart, sixteen from serialStart, and the single rating word, followed by the relay
// coil last.
void DeviceCommandPage::queueDeviceReads(const char *first, const char *beforeRelay)
{
    const QString address = addressField();
    for (const char *read : {first, ",03,F0,00,00,09", ",03,F0,40,00,10", ",03,F2,04,00,01",
                             beforeRelay, ",01,00,00,00,01"}) {
        if (read)
            oneShotQueries.append(address + QLatin1String(read));
    }
}

// Rating answers with a code knownRating rejects are refused, so the label keeps its last text.
// Any other answer is taken when its block is one of the page's.
bool DeviceCommandPage::takesAnswer(std::span<const RegisterBlock> blocks, quint16 start,
                                    const quint16 *words, quint16 count)
{
    if (!words || !containsBlock(blocks, start, count))
        return false;
    return start != DeviceText::ratingRegister || DeviceText::knownRating(words[0]);
}

bool DeviceCommandPage::commandsAllowed() const
{
    return portConnected && !disconnectPending;
}

void DeviceCommandPage::updateButtonState()
{
    const bool allowed = commandsAllowed();
    if (okButton)
        okButton->setEnabled(allowed);
    if (relayStatusButton)
        relayStatusButton->setEnabled(allowed);
    // A PC-time write not yet built belongs to the connection it was confirmed on.
    if (!allowed)
        pcTimeWritePending = false;
}

// The flag is cleared before the write is built, so one confirmation yields exactly one write.
// With no one-shot query waiting, the write becomes this turn's polling query; otherwise it is put
// in front of them.
bool DeviceCommandPage::placePendingClockWrite()
{
    if (!pcTimeWritePending)
        return false;
    pcTimeWritePending = false;
    const QDateTime now = QDateTime::currentDateTime();
    const QString write = clockWriteQuery(now.date(), now.time());
    if (oneShotQueries.isEmpty())
        pollingQuery = write;
    else
        oneShotQueries.prepend(write);
    return true;
}

// Worked example for models 3 and 4: step 0 reads the status block and the step becomes 1, step 1
// reads the clock and the step becomes 2, and step 2 is reset to 0 and reads the status again.
// Model 2 reads the status every turn while the step still advances. Any other model leaves
// pollingQuery as it stands. The increment wraps to 0 at INT_MAX instead of overflowing.
void DeviceCommandPage::setDevicePollingQuery(const QString &statusRead)
{
    if (placePendingClockWrite())
        return;
    if (modelIndex == 3 || modelIndex == 4) {
        if (pollingStep > 1)
            pollingStep = 0;
        if (pollingStep == 0)
            pollingQuery = statusRead;
        else if (pollingStep == 1)
            pollingQuery = addressField() + QStringLiteral(",03,03,00,00,07");
    } else if (modelIndex == 2) {
        pollingQuery = statusRead;
    }
    pollingStep = pollingStep < INT_MAX ? pollingStep + 1 : 0;
}

// The edits are disabled while the PC's clock is used, since their values would not be sent.
void DeviceCommandPage::on_usePCTimeCheckBox_clicked(bool checked)
{
    if (dateEdit)
        dateEdit->setEnabled(!checked);
    if (timeEdit)
        timeEdit->setEnabled(!checked);
}

void DeviceCommandPage::on_okButton_clicked()
{
    if (!askYes(QCoreApplication::translate("DeviceInformation", "Set Device Clock"),
                QCoreApplication::translate("DeviceInformation",
                                            "Are you sure you want to set device clock?")))
        return;
    // The connection may have gone while the question was open.
    if (!commandsAllowed())
        return;
    if (usePCTimeCheckBox && usePCTimeCheckBox->isChecked()) {
        // The clock is read when the write is built, not now, so the time spent waiting in the
        // queue does not age it.
        pcTimeWritePending = true; // built from the PC's clock when it is sent
        return;
    }
    if (!dateEdit || !timeEdit)
        return;
    // Date and time as edited: a local QDateTime would move a time in a daylight-saving gap.
    oneShotQueries.append(clockWriteQuery(dateEdit->date(), timeEdit->time()));
}

// The relay write is followed by a coil read so that the combo box shows what the meter actually
// did.
void DeviceCommandPage::on_relayStatusButton_clicked()
{
    if (!askYes(QCoreApplication::translate("DeviceInformation", "Update Device"),
                QCoreApplication::translate("DeviceInformation",
                                            "Are you sure you want to change relay's status?")))
        return;
    if (!commandsAllowed() || !relayStatusComboBox)
        return;
    const bool on = relayStatusComboBox->currentIndex() == relayOnIndex;
    // Function 05 on coil 0: FF00 switches the coil on and 0000 switches it off, as Modbus
    // defines.
    oneShotQueries.append(addressField() + (on ? QStringLiteral(",05,00,00,FF,00")
                                               : QStringLiteral(",05,00,00,00,00")));
    oneShotQueries.append(relayReadQuery());
}

void DeviceCommandPage::handleF01Response(quint16 start, const quint8 *coils, quint16 count)
{
    // Only a one-coil answer for coil 0 is used. Any coil value other than 1 selects the OFF
    // entry.
    if (start != 0 || count != 1 || !coils || !relayStatusComboBox)
        return;
    relayStatusComboBox->setCurrentIndex(coils[0] == 1 ? relayOnIndex : relayOffIndex);
}

void DeviceCommandPage::handleExceptionResponse(RtuHandle, quint8, int code)
{
    // A page using ClockWriteOnly ignores exceptions to anything but a clock write. The box is
    // then shown only for code 2, after the callback has returned.
    if (refusalRule == RefusalRule::ClockWriteOnly && !isClockWrite(queryInFlight()))
        return;
    if (code == refusalCode)
        QTimer::singleShot(refusalDelayMs, this, &DeviceCommandPage::msgBoxExceptionResponse);
}

void DeviceCommandPage::msgBoxExceptionResponse()
{
    QMessageBox::information(
        nullptr, QCoreApplication::translate("DeviceInformation", "Prompt"),
        QCoreApplication::translate("DeviceInformation",
                                    "Device Clock can't be set under seal status!"));
}

namespace DeviceText {

namespace {

const char *const weekdays[] = {
    QT_TRANSLATE_NOOP("DeviceInformation", "Sunday"),
    QT_TRANSLATE_NOOP("DeviceInformation", "Monday"),
    QT_TRANSLATE_NOOP("DeviceInformation", "Tuesday"),
    QT_TRANSLATE_NOOP("DeviceInformation", "Wednesday"),
    QT_TRANSLATE_NOOP("DeviceInformation", "Thursday"),
    QT_TRANSLATE_NOOP("DeviceInformation", "Friday"),
    QT_TRANSLATE_NOOP("DeviceInformation", "Saturday"),
};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Each word yields its high byte, then its low byte; for example, 0x4831 gives "H1". Null words or
// a count of zero or less give an empty array.
QByteArray registerChars(const quint16 *words, int count)
{
    QByteArray chars;
    if (!words || count <= 0)
        return chars;
    chars.reserve(2 * count);
    for (int i = 0; i < count; ++i) {
        chars.append(char(words[i] >> 8));
        chars.append(char(words[i] & 0xFF));
    }
    return chars;
}

// With variant letters "DF", characters "HD12" give "HD12 (<series>2)", while "HX12" or "HD15" get
// " (Unknown)". Null words give fewer than four characters and so an empty text.
QString deviceTypeText(const quint16 *words, const char *series, const char *variantLetters)
{
    const QByteArray chars = registerChars(words, 2);
    if (chars.size() < 4)
        return {};
    const QByteArray letters(variantLetters ? variantLetters : "");
    const char digit = chars.at(3);
    const bool known = chars.at(0) == 'H' && chars.at(1) != '\0' && letters.contains(chars.at(1)) &&
                       digit >= '1' && digit <= '4';
    const QString suffix =
        known ? QStringLiteral(" (") + QLatin1String(series) + QLatin1Char(digit) + QLatin1Char(')')
              : QCoreApplication::translate("DeviceInformation", " (Unknown)");
    return QString::fromLatin1(chars) + suffix;
}

// For example, characters "240315" give "2024-03-15". Null words give an empty text.
QString releaseDateText(const quint16 *words)
{
    const QString date = QString::fromLatin1(registerChars(words, 3));
    if (date.size() < 6)
        return {};
    return QStringLiteral("20") + date.left(2) + QLatin1Char('-') + date.mid(2, 2) +
           QLatin1Char('-') + date.mid(4, 2);
}

QString serialNumberText(const quint16 *words)
{
    QByteArray chars = registerChars(words, 16);
    // Everything from the first zero byte on is dropped, so padding after a shorter serial never
    // shows.
    const qsizetype end = chars.indexOf('\0');
    if (end >= 0)
        chars.truncate(end);
    return QString::fromLatin1(chars.isEmpty() ? QByteArray("") : chars);
}

// The year is shown as it comes and the other five fields are padded to two digits. No range is
// checked, so a value above 99 shows all its digits.
QString clockText(const quint16 *words)
{
    if (!words)
        return {};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(words[0])
        .arg(twoDigits(words[1]), twoDigits(words[2]), twoDigits(words[3]), twoDigits(words[4]),
             twoDigits(words[5]));
}

// The table holds untranslated source texts, which are translated at each call so the current
// language applies.
QString weekdayName(quint16 day)
{
    if (day < std::size(weekdays))
        return QCoreApplication::translate("DeviceInformation", weekdays[day]);
    return QStringLiteral("");
}

QString weekdayText(const quint16 *words)
{
    return weekdayName(words[0]);
}

QString versionText(const quint16 *words)
{
    return QString::fromLatin1(registerChars(words, 2));
}

// Only codes 0 and 1 are known. ratingText ignores its words because both codes name the same
// text, and takesAnswer keeps any other code from reaching it.
bool knownRating(quint16 code)
{
    return code <= 1;
}

QString ratingText(const quint16 *)
{
    return QStringLiteral("10(80) A");
}

// A fresh default palette is set, so any other colour the form gave the label is reset too.
void setTextColour(QLabel *label, QRgb colour)
{
    if (!label)
        return;
    QPalette palette;
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
}

// Together these rows cover the clock block's seven words: six for the date and time, then word 6
// for the weekday.
std::span<const DecoderRow> clockRows()
{
    static const DecoderRow rows[] = {
        {clockStart, 0, RegisterType::Custom, 1.0, 0, "", "dateLabel", &clockText, 6},
        {clockStart, 6, RegisterType::Custom, 1.0, 0, "", "weekLabel", &weekdayText, 1},
    };
    return rows;
}

// Only the type text differs between series; the rating text can be replaced too, and the other
// formats are shared.
std::vector<DecoderRow> identityRows(CustomFormat typeText, CustomFormat ratingText)
{
    using RT = RegisterType;
    return {
        {identificationStart, 0, RT::Custom, 1.0, 0, "", "deviseTypeLabel", typeText, 2},
        {identificationStart, 2, RT::Custom, 1.0, 0, "", "hardwareVersionLabel", &versionText, 2},
        {identificationStart, 4, RT::Custom, 1.0, 0, "", "softWareVersionLabel", &versionText, 2},
        {identificationStart, 6, RT::Custom, 1.0, 0, "", "releaseDataLabel", &releaseDateText, 3},
        {serialStart, 0, RT::Custom, 1.0, 0, "", "serialNumberLabel", &serialNumberText, 16},
        {ratingRegister, 0, RT::Custom, 1.0, 0, "", "CTTypeLabel", ratingText, 1},
    };
}

} // namespace DeviceText

// Each flag keeps its own label, looked up by the flag's widget name.
StatusFlagLabels::StatusFlagLabels(FormBinding &binding, std::span<const StatusFlag> flags)
{
    for (const StatusFlag &flag : flags)
        labels.emplace_back(flag, binding.get<QLabel>(flag.widget));
}

void StatusFlagLabels::show(const quint16 *block, quint16 count) const
{
    if (!block)
        return;
    for (const auto &[flag, label] : labels) {
        // A flag whose word lies beyond the answer's count keeps its last text and colour.
        if (flag.word >= count)
            continue;
        const bool holds = flag.holds(block[flag.word]);
        const QRgb colour = holds ? flag.trueColour : flag.falseColour;
        // A keepColour value leaves the label's palette alone, so only the text changes.
        if (colour != DeviceText::keepColour)
            DeviceText::setTextColour(label, colour);
        label->setText(QCoreApplication::translate("DeviceInformation",
                                                   holds ? flag.whenTrue : flag.whenFalse));
    }
}
