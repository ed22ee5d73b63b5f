// The Orvex 5100's general settings pages (GeneralSettings of the 5103/5104, GeneralSettings02
// of the 5102) and its event log. On their own: the forms bind and keep their texts, the block
// decodes into the display group of the display flag, an unknown permission level counts as
// low, a combo without an item writes the word read, the settings files go round and refuse a
// file without their group, and the event-log records decode. End to end against the simulated
// meter: an Update writes back the words read whatever their range (unsealed and sealed), or
// what a loaded file set in hidden widgets; no Update before the block answer; a refused
// address write keeps the rest back, an address and baud switch while polling, a clear command
// carried out, the event log filled.
#include "patience.h"
#include "rig5100.h"

#include "editedsettingsfile.h"
#include "eventlog.h"
#include "generalsettings.h"
#include "generalsettingstables.h"
#include "lostanswers.h"
#include "pagetable.h"
#include "pressing.h"
#include "requestlog.h"
#include "rtulinkbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

using namespace rig5100;
using Words = QList<quint16>;

// Lets data rows carry QList<quint16> columns, such as the event-log words; initTestCase registers
// it at run time too.
Q_DECLARE_METATYPE(Words)

namespace {

// First register of the settings block; 22 words (0x16) from here make one block.
constexpr quint16 blockStart = 0x0200;

// Finds a child by object name; null when there is none.
template <class W> W *child(const QWidget &page, const char *name)
{
    return page.findChild<W *>(QString::fromLatin1(name));
}

// Returns a label's text, or a marker that names the missing label, so a mistyped name fails with
// a readable message.
QString labelText(const QWidget &page, const char *name)
{
    auto *label = child<QLabel>(page, name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Hands the words to the page as the answer to a function 3 read starting at start.
void feed(MeterPage &page, quint16 start, const Words &words)
{
    page.handleF03Response(start, words.constData(), quint16(words.size()));
}

// compact chooses GeneralSettings02 (the 5102's page), otherwise GeneralSettings, each built from
// its own layout table.
std::unique_ptr<GeneralSettingsPage> makePage(bool compact)
{
    if (compact)
        return std::make_unique<GeneralSettings02>(Orvex5100::generalSettings02Layout());
    return std::make_unique<GeneralSettings>(Orvex5100::generalSettingsLayout());
}

// The layout table a page of this kind is built from, so tests walk the same scan sets and keys
// the page uses.
const GeneralSettingsLayout &layoutOf(bool compact)
{
    return compact ? Orvex5100::generalSettings02Layout() : Orvex5100::generalSettingsLayout();
}

// Answers every message box while it lives: a question with the next reply (Yes once they run
// out), a notice with OK; keeps the texts in the order seen. beforeYes runs once, just before
// the first Yes.
class Boxes
{
public:
    // The timer checks every 20 ms for a modal message box; since a box runs its own event loop,
    // the ticks go on while the test is blocked under it.
    explicit Boxes(QList<QMessageBox::StandardButton> replies = {},
                   std::function<void()> beforeYes = {})
        : replies(std::move(replies)), beforeYes(std::move(beforeYes))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start(20);
    }

    // One text and one icon for each box answered, in the order seen.
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    void answer()
    {
        // Only message boxes are answered; other dialogs are left alone.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // last keeps a box from being answered twice on two ticks before it closes.
        if (!box || box == last)
            return;
        last = box;
        texts << box->text();
        icons << box->icon();
        // A box without Yes is taken as a notice and closed with OK, using no reply.
        if (!(box->standardButtons() & QMessageBox::Yes)) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        // Replies are used in order; once none are left every question gets Yes.
        const auto reply = replies.isEmpty() ? QMessageBox::Yes : replies.takeFirst();
        // beforeYes runs once, just before the first Yes is clicked, and is then cleared; a No
        // reply leaves it waiting.
        if (reply == QMessageBox::Yes && beforeYes) {
            beforeYes();
            beforeYes = {};
        }
        box->button(reply)->click();
    }

    QList<QMessageBox::StandardButton> replies;
    std::function<void()> beforeYes;
    QTimer timer;
    // QPointer turns null when the box is deleted, so a later box created at the same address is
    // not mistaken for it.
    QPointer<QMessageBox> last;
};

// Whether a request of address 1 beginning with these bytes was sent from request from on and
// its exchange is over.
bool followed(const MeterSimProcess &meter, qsizetype from, const QString &bytes)
{
    // Adding the address and a trailing space makes bytes match only as the leading bytes of a
    // request, with more bytes after them; requestFollowed also needs another request after it.
    return requestFollowed(meter.requests().mid(from), QStringLiteral("01 %1 ").arg(bytes));
}

// Function 3 at 0x0200 for 0x16 (22) registers: the settings block read.
const QString blockRead = QStringLiteral("03 02 00 00 16");

// Block words and what they hold.
using WordValues = QMap<int, int>;

// The meter's block as the simulator holds it.
Words meterBlock(MeterSimProcess &meter, quint16 start = blockStart, int count = 22)
{
    // The simulator answers with a first token and then the register values; the first token is
    // skipped.
    const QStringList values =
        meter.command(QStringLiteral("get hr %1 %2").arg(start).arg(count)).split(QLatin1Char(' '));
    Words words;
    for (qsizetype i = 1; i < values.size(); ++i)
        words << quint16(values.at(i).toUInt());
    return words;
}

} // namespace

// Each private slot is one Qt Test case and each _data slot feeds rows to it; the first group
// drives pages directly, the second uses rig's simulated meter and window.
class TestOrvex5100Settings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formsBind();
    void formTexts();
    void displayGroupFollowsFlag_data();
    void displayGroupFollowsFlag();
    void unknownPermissionIsLow();
    void comboWithoutItemWritesTheWordRead_data();
    void comboWithoutItemWritesTheWordRead();
    void passwordWritesMasked();
    void settingsFileRoundTrip_data();
    void settingsFileRoundTrip();
    void sharedKeysBetweenFullAndCompact_data();
    void sharedKeysBetweenFullAndCompact();
    void fileWithoutGroupRefused();
    void eventLogRecords_data();
    void eventLogRecords();

    void updateWritesBackWhatWasRead_data();
    void updateWritesBackWhatWasRead();
    void lostBlockAnswer();
    void compactQuestionOrder();
    void refusedAddressKeepsTheRest();
    void addressAndBaudSwitchWhilePolling();
    void clearCommandCarriedOut();
    void eventLogFromTheMeter();

private:
    // Connects to a simulated meter and waits for its model; false once anything failed.
    bool connectToMeter(const QStringList &meterArgs, const QString &model);
    // Opens the general settings page on a connected meter; null when any step fails.
    GeneralSettingsPage *openSettings(const QStringList &meterArgs, const QString &model);

    Rig rig;
};

void TestOrvex5100Settings::initTestCase()
{
    qRegisterMetaType<Words>();
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestOrvex5100Settings::init()
{
    QVERIFY(rig.begin());
    // Every test starts with flag 1, the IEC symbol display; cleanup sets it back as well.
    displayModeFlag = 1;
}

void TestOrvex5100Settings::cleanup()
{
    rig.end();
    resetCommState();
    displayModeFlag = 1;
}

// --- on their own ------------------------------------------------------------------------------

void TestOrvex5100Settings::formsBind()
{
    GeneralSettings full(Orvex5100::generalSettingsLayout());
    GeneralSettings02 compact(Orvex5100::generalSettings02Layout());
    EventLog log;
    QCOMPARE(full.missingWidgets(), QStringList());
    QCOMPARE(compact.missingWidgets(), QStringList());
    QCOMPARE(log.missingWidgets(), QStringList());
    QCOMPARE(full.accessibleDescription(), QStringLiteral("General Settings"));
    QCOMPARE(compact.accessibleDescription(), QStringLiteral("General Settings "));
    QCOMPARE(log.accessibleDescription(), QStringLiteral("Event Log"));
    // The event log's total stays empty until an answer arrives.
    QCOMPARE(labelText(log, "progTotalNum"), QString());
}

void TestOrvex5100Settings::formTexts()
{
    GeneralSettings full(Orvex5100::generalSettingsLayout());
    GeneralSettings02 compact(Orvex5100::generalSettings02Layout());
    // Button and box texts are compared exactly, spacing included, as the forms carry them.
    QCOMPARE(child<QPushButton>(full, "updateDeviceButton")->text(),
             QStringLiteral("Update  Device"));
    QCOMPARE(child<QPushButton>(compact, "updateDeviceButton")->text(),
             QStringLiteral(" Update Device "));
    QCOMPARE(child<QCheckBox>(full, "EpImpR14heckBox")->text(), QStringLiteral("Ep_imp_T1-T4"));
    QCOMPARE(child<QCheckBox>(full, "clearEventLogofDmdheckBox")->text(),
             QStringLiteral("Event Log of Demand"));
    QCOMPARE(child<QCheckBox>(compact, "EpImpCheckBox")->text(), QStringLiteral("Ep_imp _total"));
    // These four boxes are always checked and can't be changed.
    for (const char *fixed :
         {"EpCombiCheckBox", "EqCombi1CheckBox", "Ep_totalCheckBox", "Eq_totalCheckBox"}) {
        QVERIFY2(child<QCheckBox>(full, fixed)->isChecked(), fixed);
        QVERIFY2(!child<QCheckBox>(full, fixed)->isEnabled(), fixed);
    }
    // A new page: the sub-intervals wait for "Rolling Window".
    QVERIFY(!child<QSpinBox>(full, "dmdComputeSlidingTimeSpinBox")->isEnabled());
    // Choosing compute mode index 2 enables the sub-interval spin box.
    child<QComboBox>(full, "dmdComputeModeComboBox")->setCurrentIndex(2);
    QVERIFY(child<QSpinBox>(full, "dmdComputeSlidingTimeSpinBox")->isEnabled());
}

void TestOrvex5100Settings::displayGroupFollowsFlag_data()
{
    // word20 and word21 are the display bits at block words 20 and 21; checked lists the shown
    // group's boxes expected checked, in scan-set order.
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("flag");
    QTest::addColumn<quint16>("word20");
    QTest::addColumn<quint16>("word21");
    QTest::addColumn<QStringList>("checked");

    // Bit 0 of word 20 checks EpCombiR14CheckBox and bit 15 VATCheckBox.
    QTest::newRow("full, IEC symbols, bits 0 and 15")
        << false << 1 << quint16(0x8001) << quint16(0)
        << QStringList{"EpCombiR14CheckBox", "VATCheckBox"};
    // 0x00C2 sets bits 1, 6 and 7 of word 21.
    QTest::newRow("full, IEC symbols, second word")
        << false << 1 << quint16(0) << quint16(0x00C2)
        << QStringList{"frequencyCheckBox", "curTimeCheckBox", "curDateCheckBox"};
    // The top four bits of word 21 have no English box, so nothing is checked.
    QTest::newRow("full, English, bits without a box")
        << false << 0 << quint16(0) << quint16(0xF000) << QStringList{};
    QTest::newRow("full, English")
        << false << 0 << quint16(0x8001) << quint16(0x0801)
        << QStringList{"Ep_totalT14CheckBox", "VoltsECheckBox", "IAECheckBox", "curDateECheckBox"};
    // Every bit set, yet the compact IEC group has only these six boxes.
    QTest::newRow("compact, IEC symbols")
        << true << 1 << quint16(0xFFFF) << quint16(0xFFFF)
        << QStringList{"EpImpCheckBox", "EpExpCheckBox", "Volts13NCheckBox",
                       "I13ACheckBox",  "WattTCheckBox", "frequencyCheckBox"};
    QTest::newRow("compact, English")
        << true << 0 << quint16(0x8022) << quint16(0x0021)
        << QStringList{"Ep_netCheckBox", "Ep_expCheckBox", "VoltsECheckBox", "IECheckBox",
                       "frequencyECheckBox"};
}

void TestOrvex5100Settings::displayGroupFollowsFlag()
{
    QFETCH(bool, compact);
    QFETCH(int, flag);
    QFETCH(quint16, word20);
    QFETCH(quint16, word21);
    QFETCH(QStringList, checked);

    displayModeFlag = flag;
    auto page = makePage(compact);
    page->show();
    const GeneralSettingsLayout &layout = layoutOf(compact);
    // scanSets[0] is the group shown with a non-zero flag, scanSets[1] the English one.
    const ScanSet &shown = layout.scanSets[flag ? 0 : 1];
    const ScanSet &other = layout.scanSets[flag ? 1 : 0];
    // The other group keeps what it showed.
    for (const ScanItem &item : other.items)
        child<QCheckBox>(*page, item.widget)->setChecked(true);
    Words block(22, 0);
    // Address 7, checked at the end to show the wrong-length blocks changed nothing.
    block[0] = 7;
    block[20] = word20;
    block[21] = word21;
    feed(*page, blockStart, block);

    QStringList seen;
    for (const ScanItem &item : shown.items) {
        if (child<QCheckBox>(*page, item.widget)->isChecked())
            seen << QString::fromLatin1(item.widget);
    }
    QCOMPARE(seen, checked);
    for (const ScanItem &item : other.items)
        QVERIFY2(child<QCheckBox>(*page, item.widget)->isChecked(), item.widget);
    QCOMPARE(child<QWidget>(*page, shown.group)->isVisible(), true);
    QCOMPARE(child<QWidget>(*page, other.group)->isVisible(), false);
    // The line side combo shows only with the IEC display.
    QCOMPARE(child<QWidget>(*page, "linesideComboBox")->isVisible(), flag != 0);

    // A block of another length changes nothing.
    feed(*page, blockStart, Words(21, 0));
    feed(*page, blockStart, Words(23, 0));
    QCOMPARE(child<QSpinBox>(*page, "addressSpinBox")->value(), 7);
}

void TestOrvex5100Settings::unknownPermissionIsLow()
{
    for (bool compact : {false, true}) {
        auto page = makePage(compact);
        auto *box = child<QCheckBox>(*page, "clearEnergyDataCheckBox");
        {
            Boxes boxes;
            // With no level read the click is refused with a box and the check is undone.
            box->click();
            QTRY_COMPARE_WITH_TIMEOUT(
                boxes.texts,
                QStringList{QStringLiteral("Invalid permissions. Please upgrade it first!")},
                patience::eventMs);
        }
        QVERIFY(!box->isChecked());
        QCOMPARE(labelText(*page, "currentAuthorityLabel"), QString());

        // Level word 2 reads as High, after which the box checks with no refusal.
        feed(*page, 0x0210, {2});
        QCOMPARE(labelText(*page, "currentAuthorityLabel"), QStringLiteral("High"));
        box->click();
        QVERIFY(box->isChecked());
    }
}

void TestOrvex5100Settings::comboWithoutItemWritesTheWordRead_data()
{
    // word is the block offset, held what the meter holds there, pick an optional "combo=item"
    // choice, and written the value the form image must carry.
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("word");
    QTest::addColumn<quint16>("held");
    QTest::addColumn<QString>("pick"); // "combo=item" the user picks, or nothing
    QTest::addColumn<quint16>("written");

    // 14400 has no item in the baud combo; the image keeps 14400 unless 19200 is picked.
    QTest::newRow("baud rate 14400") << false << 3 << quint16(14400) << "" << quint16(14400);
    QTest::newRow("baud rate 14400, 19200 picked")
        << false << 3 << quint16(14400) << "RS485BaudRateComboBox=19200" << quint16(19200);
    QTest::newRow("parity 7") << false << 4 << quint16(7) << "" << quint16(7);
    QTest::newRow("demand mode 7") << false << 10 << quint16(7) << "" << quint16(7);
    QTest::newRow("line side 0x55") << false << 1 << quint16(0x55) << "" << quint16(0x55);
    QTest::newRow("Ep_combi code 3") << false << 6 << quint16(0x0007) << "" << quint16(0x0007);
    // Picking one combo of a combination changes its two bits only.
    QTest::newRow("Ep_combi code 3, Ep_exp Minus picked")
        << false << 6 << quint16(0x0007) << "EpExpCombiDefinitionComboBox=Minus" << quint16(0x000B);
    // Q4 takes bits 6 and 7 of word 8: Plus sets 01 there, so 0x000C becomes 0x004C.
    QTest::newRow("Eq_combi2 Q2 code 3, Q4 Plus picked")
        << false << 8 << quint16(0x000C) << "EqCombi2Q4ComboBox=Plus" << quint16(0x004C);
    QTest::newRow("compact, Ep_combi code 3")
        << true << 6 << quint16(0x0003) << "" << quint16(0x0003);
    QTest::newRow("compact, baud rate 14400")
        << true << 3 << quint16(14400) << "" << quint16(14400);
}

// A combo without an item for the word read writes the word as read, unless the user picks an
// item; it never stops Update.
void TestOrvex5100Settings::comboWithoutItemWritesTheWordRead()
{
    QFETCH(bool, compact);
    QFETCH(int, word);
    QFETCH(quint16, held);
    QFETCH(QString, pick);
    QFETCH(quint16, written);
    portConnected = true;
    auto page = makePage(compact);
    Words block(22, 0);
    // A baseline block with address 1 and baud 9600; the word under test is overwritten after.
    block[0] = 1;
    block[3] = 9600;
    block[11] = 15;
    block[12] = 1;
    block[word] = held;
    feed(*page, blockStart, block);
    // Without the seal status Update would wait, so it is fed here.
    feed(*page, 0x0107, {0}); // open: Update waits for the seal status too
    if (!pick.isEmpty()) {
        auto *combo = page->findChild<QComboBox *>(pick.section(QLatin1Char('='), 0, 0));
        combo->setCurrentText(pick.section(QLatin1Char('='), 1));
        QVERIFY(combo->currentIndex() >= 0);
    }
    QString error;
    // formImage builds the words Update would write; a non-empty error would stop it.
    const Words image = page->formImage(&error);
    QCOMPARE(error, QString());
    QCOMPARE(image.value(word), written);

    // Update goes on to its question.
    Boxes boxes({QMessageBox::No});
    child<QPushButton>(*page, "updateDeviceButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(
        boxes.texts, QStringList{"Are you sure you want to send these parameters to the device?"},
        patience::eventMs);
    QCOMPARE(oneShotQueries, QStringList());
}

// The permission request and the password change carry the password words masked for the
// TXD line.
void TestOrvex5100Settings::passwordWritesMasked()
{
    // Connected, so the dialogs' requests are queued as one-shot queries.
    portConnected = true;
    for (bool compact : {false, true}) {
        auto page = makePage(compact);
        {
            // The dialog types the password and presses OK; scoping it keeps it off the next
            // dialog.
            ModalAnswerer dialog([](QWidget *modal) {
                modal->findChild<QLineEdit *>(QStringLiteral("inputPasswordEdit"))
                    ->setText(QStringLiteral("1234"));
                modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            });
            child<QPushButton>(*page, "upgradePermissionButton")->click();
            QTRY_COMPARE_WITH_TIMEOUT(dialog.answered, 1, patience::eventMs);
        }
        {
            ModalAnswerer dialog([](QWidget *modal) {
                const auto edit = [modal](const char *name) {
                    return modal->findChild<QLineEdit *>(QLatin1String(name));
                };
                edit("currentPasswordEdit")->setText(QStringLiteral("1234"));
                edit("newPasswordEdit")->setText(QStringLiteral("5678"));
                edit("confirmPasswordEdit")->setText(QStringLiteral("5678"));
                modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            });
            child<QPushButton>(*page, "changePasswordButton")->click();
            QTRY_COMPARE_WITH_TIMEOUT(dialog.answered, 1, patience::eventMs);
        }
        QCOMPARE(oneShotQueries.size(), 2);
        const QueuedQuery upgrade = oneShotQueries.takeFirst();
        // Two registers at 0x0210: 0x0002, then 0x04D2 (1234); fields 9 and 10, the password's two
        // bytes, are marked secret.
        QCOMPARE(upgrade.text, QStringLiteral("01,10,02,10,00,02,04,00,02,04,D2"));
        QVERIFY(upgrade.secretFields.contains(9) && upgrade.secretFields.contains(10));
        const QueuedQuery change = oneShotQueries.takeFirst();
        // Two registers at 0x0211: 0x04D2 (1234) and 0x162E (5678); fields 7 to 10 are both
        // passwords' bytes.
        QCOMPARE(change.text, QStringLiteral("01,10,02,11,00,02,04,04,D2,16,2E"));
        QCOMPARE(change.secretFields, (QList<int>{7, 8, 9, 10}));
    }
}

void TestOrvex5100Settings::settingsFileRoundTrip_data()
{
    // compact picks the saving page and loadCompact the loading one; the third row loads the
    // compact page's file on the full page.
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("loadCompact");
    QTest::newRow("full page") << false << false;
    QTest::newRow("compact page") << true << true;
    QTest::newRow("compact file on the full page") << true << false;
}

// A value other than the default for every key the saving page has, read back from the page
// that loads it; keys the saving page lacks take their defaults on the loading page.
void TestOrvex5100Settings::settingsFileRoundTrip()
{
    QFETCH(bool, compact);
    QFETCH(bool, loadCompact);
    const GeneralSettingsLayout &saving = layoutOf(compact);
    const GeneralSettingsLayout &loading = layoutOf(loadCompact);

    auto source = makePage(compact);
    QHash<QString, const char *> savedWidgets; // key -> widget on the saving page
    // A non-default value for each key: spin boxes at their maximum, combos at their last item
    // (the one before for ItemText keys), buttons opposite their default.
    for (const SettingKey &key : saving.settingKeys) {
        savedWidgets.insert(QString::fromLatin1(key.key), key.widget);
        QWidget *widget = child<QWidget>(*source, key.widget);
        if (auto *spin = qobject_cast<QSpinBox *>(widget))
            spin->setValue(spin->maximum());
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setCurrentIndex(combo->count() - 1 - (key.kind == SettingKind::ItemText));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setChecked(QLatin1String(key.defaultValue) != QLatin1String("true"));
    }
    const QString path = rig.dir->filePath(QStringLiteral("settings.conf"));
    QCOMPARE(source->writeSettingsFile(path), QString());
    QSettings file(path, QSettings::IniFormat);
    // The file has only the GeneralSettings group, with one key for each of the saving page's
    // keys.
    QCOMPARE(file.childGroups(), QStringList{QStringLiteral("GeneralSettings")});
    file.beginGroup(QStringLiteral("GeneralSettings"));
    QCOMPARE(file.childKeys().size(), saving.settingKeys.size());
    if (!compact) {
        // The full page's last baud item is 19200 and its last parity index is 3.
        QCOMPARE(file.value(QStringLiteral("485Baudrate")).toString(), QStringLiteral("19200"));
        QCOMPARE(file.value(QStringLiteral("485parity")).toInt(), 3);
    }

    auto target = makePage(loadCompact);
    QCOMPARE(target->readSettingsFile(path), QString());
    // Each key of the loading page must hold the saved widget's value, or its default when the
    // saving page lacks the key.
    for (const SettingKey &key : loading.settingKeys) {
        QWidget *loaded = child<QWidget>(*target, key.widget);
        const char *savedWidget = savedWidgets.value(QString::fromLatin1(key.key));
        const bool saved = savedWidget != nullptr;
        QWidget *original = saved ? child<QWidget>(*source, savedWidget) : nullptr;
        // Keys can be missing only when the compact page saved the file.
        QVERIFY2(saved || compact, key.key);
        if (auto *spin = qobject_cast<QSpinBox *>(loaded)) {
            QCOMPARE(spin->value(), saved ? static_cast<QSpinBox *>(original)->value()
                                          : QString::fromLatin1(key.defaultValue).toInt());
        } else if (auto *combo = qobject_cast<QComboBox *>(loaded)) {
            // A combo key not in the file takes its ItemText default, or item 0 for other kinds.
            const QString expected =
                saved ? static_cast<QComboBox *>(original)->currentText()
                      : (key.kind == SettingKind::ItemText ? QString::fromLatin1(key.defaultValue)
                                                           : combo->itemText(0));
            QVERIFY2(combo->currentText() == expected, key.key);
        } else if (auto *button = qobject_cast<QAbstractButton *>(loaded)) {
            const bool expected = saved ? static_cast<QAbstractButton *>(original)->isChecked()
                                        : QLatin1String(key.defaultValue) == QLatin1String("true");
            QVERIFY2(button->isChecked() == expected, key.key);
        }
    }
    // The formula label follows the loaded combos.
    QCOMPARE(labelText(*target, "ImpExpLabel"), QStringLiteral("=-Ep_imp-Ep_exp"));
}

// The 19 keys the compact page shares with the full page, written out here (not taken from
// the pages' own tables): key, widget on the full page, widget on the compact page,
// and a value other than the key's default.
namespace {
// One shared key: its file name, the widget on each page, and the value written.
struct SharedKey
{
    const char *key;
    const char *fullWidget;
    const char *compactWidget;
    const char *value;
};
// Most widgets share a name on both pages; the voltage and current boxes differ.
const SharedKey sharedKeys[] = {
    {"Address", "addressSpinBox", "addressSpinBox", "42"},
    {"485Baudrate", "RS485BaudRateComboBox", "RS485BaudRateComboBox", "4800"},
    {"485parity", "RS485ParityComboBox", "RS485ParityComboBox", "2"},
    {"ChoseofLineSide", "linesideComboBox", "linesideComboBox", "1"},
    {"EpImpCombiDefinition", "EpImpCombiDefinitionComboBox", "EpImpCombiDefinitionComboBox", "2"},
    {"EpExpCombiDefinition", "EpExpCombiDefinitionComboBox", "EpExpCombiDefinitionComboBox", "1"},
    {"EpImp", "EpImpCheckBox", "EpImpCheckBox", "true"},
    {"EpExp", "EpExpCheckBox", "EpExpCheckBox", "true"},
    {"Volts", "VoltsCheckBox", "Volts13NCheckBox", "true"},
    {"IA", "IACheckBox", "I13ACheckBox", "true"},
    {"WattTotal", "WattTCheckBox", "WattTCheckBox", "true"},
    {"Frequency", "frequencyCheckBox", "frequencyCheckBox", "true"},
    {"Ep_netEnglish", "Ep_netCheckBox", "Ep_netCheckBox", "true"},
    {"Ep_impEnglish", "Ep_impCheckBox", "Ep_impCheckBox", "true"},
    {"Ep_expEnglish", "Ep_expCheckBox", "Ep_expCheckBox", "true"},
    {"VoltsEnglish", "VoltsECheckBox", "VoltsECheckBox", "true"},
    {"IEnglish", "IAECheckBox", "IECheckBox", "true"},
    {"WattEnglish", "WattECheckBox", "WattECheckBox", "true"},
    {"FrequencyEnglish", "frequencyECheckBox", "frequencyECheckBox", "true"},
};
} // namespace

void TestOrvex5100Settings::sharedKeysBetweenFullAndCompact_data()
{
    QTest::addColumn<bool>("compactSaves");
    QTest::newRow("full page's file on the compact page") << false;
    QTest::newRow("compact page's file on the full page") << true;
}

// A file saved by one page holds every shared key under its name, and the other page loads
// each into its widget.
void TestOrvex5100Settings::sharedKeysBetweenFullAndCompact()
{
    QFETCH(bool, compactSaves);
    const auto widgetOf = [](const SharedKey &key, bool compact) {
        return compact ? key.compactWidget : key.fullWidget;
    };
    auto source = makePage(compactSaves);
    for (const SharedKey &key : sharedKeys) {
        QWidget *widget = child<QWidget>(*source, widgetOf(key, compactSaves));
        QVERIFY2(widget, key.key);
        const QString value = QString::fromLatin1(key.value);
        if (auto *spin = qobject_cast<QSpinBox *>(widget))
            spin->setValue(value.toInt());
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            qstrcmp(key.key, "485Baudrate") == 0 ? combo->setCurrentText(value)
                                                 : combo->setCurrentIndex(value.toInt());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setChecked(value == QLatin1String("true"));
    }
    const QString path = rig.dir->filePath(QStringLiteral("shared.conf"));
    QCOMPARE(source->writeSettingsFile(path), QString());
    {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("GeneralSettings"));
        // Each shared key in the file holds the value set: baud as text, other combos as indices,
        // buttons as true or false.
        for (const SharedKey &key : sharedKeys)
            QCOMPARE(QLatin1String(key.key) + QLatin1Char('=') +
                         file.value(QLatin1String(key.key)).toString(),
                     QLatin1String(key.key) + QLatin1Char('=') + QLatin1String(key.value));
    }

    auto target = makePage(!compactSaves);
    QCOMPARE(target->readSettingsFile(path), QString());
    for (const SharedKey &key : sharedKeys) {
        QWidget *widget = child<QWidget>(*target, widgetOf(key, !compactSaves));
        QVERIFY2(widget, key.key);
        QString loaded;
        if (auto *spin = qobject_cast<QSpinBox *>(widget))
            loaded = QString::number(spin->value());
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            loaded = qstrcmp(key.key, "485Baudrate") == 0 ? combo->currentText()
                                                          : QString::number(combo->currentIndex());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            loaded = button->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        // Key and value are compared together so a failure names the key.
        QCOMPARE(QLatin1String(key.key) + QLatin1Char('=') + loaded,
                 QLatin1String(key.key) + QLatin1Char('=') + QLatin1String(key.value));
    }
}

void TestOrvex5100Settings::fileWithoutGroupRefused()
{
    // A file holding only a TOUSettings group; the scope ends the QSettings so the file is written
    // before it is read.
    const QString path = rig.dir->filePath(QStringLiteral("other.conf"));
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("TOUSettings/SeasonNum"), 2);
    }
    for (bool compact : {false, true}) {
        auto page = makePage(compact);
        // Distinct values, so any widget the refused file touched would show.
        child<QSpinBox>(*page, "addressSpinBox")->setValue(42);
        child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText(QStringLiteral("9600"));
        QVERIFY(!page->readSettingsFile(path).isEmpty());
        QCOMPARE(child<QSpinBox>(*page, "addressSpinBox")->value(), 42);
        QCOMPARE(child<QComboBox>(*page, "RS485BaudRateComboBox")->currentText(),
                 QStringLiteral("9600"));
        // A file that cannot be written (its folder is a file) is reported, not passed over.
        QVERIFY(!page->writeSettingsFile(path + QStringLiteral("/x.conf")).isEmpty());
    }
}

void TestOrvex5100Settings::eventLogRecords_data()
{
    // start is the block address; words hold a two-word total, high word first, then the records:
    // a three-word stamp and a code, or a start and an end stamp for cover openings.
    QTest::addColumn<quint16>("start");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("texts");

    // Total 0xFFFF 0xFFFF is 4294967295; stamps 0x0E03 0x0F0A 0x1E2D give 2014-03-15 10:30:45,
    // seconds shown; month 13 gives 0001-01-01 with the time kept; hour 0x18 (24) gives 00:00:00;
    // code 12 has no text.
    QTest::newRow("program: set clock, month 13, unknown code")
        << quint16(0x1A00) << Words{0xFFFF, 0xFFFF, 0x0E03, 0x0F0A, 0x1E2D, 9,      0x0E0D,
                                    0x0F0A, 0x1E2D, 101,    0x0E03, 0x0F18, 0x1E2D, 12}
        << QStringList{"progTotalNum",      "programLTimeLabel", "programLSumLabel",
                       "programOTimeLabel", "programOSumLabel",  "programTTimeLabel",
                       "programTSumLabel"}
        << QStringList{"4294967295",
                       "2014-03-15\n  10:30:45",
                       "Set Device Clock",
                       "0001-01-01\n  10:30:45",
                       "Modify TOU Settings",
                       "2014-03-15\n  00:00:00",
                       ""};
    // 0x0001 0x0000 is 1 × 65536 = 65536; the clearing records carry no code.
    QTest::newRow("demand clearing, total above 2^16")
        << quint16(0x1B00) << Words{0x0001, 0x0000, 0x1A02, 0x1C17, 0x3B3B, 0, 0, 0, 0, 0, 0}
        << QStringList{"demandTotalNum", "demandLTimeLabel", "demandOTimeLabel"}
        << QStringList{"65536", "2026-02-28\n  23:59:59", "0001-01-01\n  00:00:00"};
    // 0x8000 0x0001 is 2147483649, read unsigned.
    QTest::newRow("cover opening: start then end")
        << quint16(0x1C00)
        << Words{0x8000, 0x0001, 0x1A03, 0x0A08, 0x0F00, 0x1A03, 0x0A08, 0x141F, 0, 0,
                 0,      0,      0,      0,      0,      0,      0,      0,      0, 0}
        << QStringList{"openTotalNum", "openLStartLabel", "openLEndLabel"}
        << QStringList{"2147483649", "2026-03-10\n  08:15:00", "2026-03-10\n  08:20:31"};
    // Code 3 has a text on this meter; code 4 shows nothing.
    QTest::newRow("event-log clearing: a code only the Orvex 7200 knows")
        << quint16(0x1D00)
        << Words{0, 2, 0x1A02, 0x1B17, 0x3B3B, 3, 0x1A02, 0x1B17, 0x3B3B, 4, 0, 0, 0, 0}
        << QStringList{"clearEventsTotalNum", "clearLSumLabel", "clearOSumLabel", "clearTSumLabel"}
        << QStringList{"2", "Clear Event Log of\nOpening Meter Cover", "", ""};
}

void TestOrvex5100Settings::eventLogRecords()
{
    QFETCH(quint16, start);
    QFETCH(Words, words);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, texts);

    EventLog page;
    // A short answer for the block changes nothing.
    feed(page, start, words.mid(0, words.size() - 1));
    QCOMPARE(labelText(page, qPrintable(labels.first())), QString());
    feed(page, start, words);
    for (qsizetype i = 0; i < labels.size(); ++i)
        QCOMPARE(labelText(page, qPrintable(labels.at(i))), texts.at(i));
}

// --- end to end
// ------------------------------------------------------------------------------------

// The simulated meter and the window connected to it, the meter's model known.
bool TestOrvex5100Settings::connectToMeter(const QStringList &meterArgs, const QString &model)
{
    if (!rig.startMeter(meterArgs))
        return false;
    {
        // The query interval goes into the app's config before connecting; the scope writes it out
        // first.
        QSettings config(appConfigPath(), QSettings::IniFormat);
        config.setValue(QStringLiteral("TestLink/QueryInterval"), 40);
    }
    rig.connect();
    // rig.connect and waitForModel report through QTest failures, so those are checked instead of
    // a return value.
    if (QTest::currentTestFailed())
        return false;
    rig.waitForModel(model);
    return !QTest::currentTestFailed();
}

// The same with the general settings page open, its block and then the seal status read, and
// Update enabled: the callers edit the form, then press it.
GeneralSettingsPage *TestOrvex5100Settings::openSettings(const QStringList &meterArgs,
                                                         const QString &model)
{
    if (!connectToMeter(meterArgs, model))
        return nullptr;
    // Requests before the page opens are skipped when waiting for its seal read.
    const qsizetype seen = rig.meter->requests().size();
    rig.trigger("actionGeneralSettings");
    // The 5102 opens the compact page kind, the others the full one.
    const int kind = model == QLatin1String("Orvex 5102") ? Orvex5100::GeneralSettings02
                                                          : Orvex5100::GeneralSettings;
    if (!QTest::qWaitFor([this, kind] { return rig.window->shownPageKind() == kind; },
                         patience::eventMs))
        return nullptr;
    auto *page = qobject_cast<GeneralSettingsPage *>(rig.window->shownPage());
    if (!page)
        return nullptr;
    auto *update = child<QPushButton>(*page, "updateDeviceButton");
    if (!waitUntilEnabled(update))
        return nullptr;
    // Waits for the seal status read (0x0107, one register) sent since the page opened, and its
    // exchange to end.
    if (!QTest::qWaitFor(
            [&] { return followed(*rig.meter, seen, QStringLiteral("03 01 07 00 01")); }, longWait))
        return nullptr;
    return page;
}

void TestOrvex5100Settings::updateWritesBackWhatWasRead_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("sets");
    // sets are --set arguments for the simulator; file holds key edits applied to a saved file;
    // written maps words that go out other than read; meterRefuses marks a write the meter answers
    // with a refusal.
    QTest::addColumn<QStringList>("file");   // keys of a file saved from the page, edited, loaded
    QTest::addColumn<WordValues>("written"); // block words that go out other than read
    QTest::addColumn<bool>("meterRefuses");  // one write over the meter's limits

    const QStringList none;
    // Word 5 goes out as 0 with the unsealed write.
    const WordValues unsealed{{5, 0}};
    const WordValues asRead;
    QTest::newRow("5103 unsealed") << "5103" << false << 1 << none << none << unsealed << false;
    QTest::newRow("5103 sealed") << "5103" << true << 1 << none << none << asRead << false;
    QTest::newRow("5104 English display")
        << "5104" << false << 0 << none << none << unsealed << false;
    QTest::newRow("5102 unsealed") << "5102" << false << 1 << none << none << unsealed << false;
    QTest::newRow("5102 sealed") << "5102" << true << 1 << none << none << asRead << false;
    QTest::newRow("5102 English display")
        << "5102" << false << 0 << none << none << unsealed << false;
    // Codes no combo lists, bits without a box.
    QTest::newRow("5104 sealed, demand mode 7")
        << "5104" << true << 1 << QStringList{"hr:0x020A=7"} << none << asRead << false;
    // Unsealed, demand mode 7 is sent and the meter refuses it.
    QTest::newRow("5104 unsealed, demand mode 7, judged by the meter")
        << "5104" << false << 1 << QStringList{"hr:0x020A=7"} << none << unsealed << true;
    QTest::newRow("5104 unsealed, Ep_combi code 3")
        << "5104" << false << 1 << QStringList{"hr:0x0206=0x0007"} << none << unsealed << false;
    QTest::newRow("5102 unsealed, Ep_combi code 3")
        << "5102" << false << 1 << QStringList{"hr:0x0206=0x0003"} << none << unsealed << false;
    QTest::newRow("5104 English display, hidden Ep_combi and Eq_combi1 with code 3")
        << "5104" << false << 0 << QStringList{"hr:0x0206=0x0003", "hr:0x0207=0x0043"} << none
        << unsealed << false;
    // Word 15 (0x020F) holds 0x0003; with bit 1 cleared it goes out as 1.
    QTest::newRow("5103 unsealed, seal option bits without a box")
        << "5103" << false << 1 << QStringList{"hr:0x020F=0x0003"} << none
        << WordValues{{5, 0}, {15, 1}} << false;
    // Word 21 (0x0215) all ones goes out as 0x00FF, its top byte cleared.
    QTest::newRow("5103 sealed, display bits without a box")
        << "5103" << true << 1 << QStringList{"hr:0x0215=0xFFFF"} << none
        << WordValues{{21, 0x00FF}} << false;
    // On the 5102, words 20 and 21 all ones go out as 0x380A and 0x0002.
    QTest::newRow("5102 unsealed, display bits without a box")
        << "5102" << false << 1 << QStringList{"hr:0x0214=0xFFFF", "hr:0x0215=0xFFFF"} << none
        << WordValues{{5, 0}, {20, 0x380A}, {21, 0x0002}} << false;
    // The hidden widgets hold what the file set, and Update writes it.
    QTest::newRow("5104 English display, a file sets the hidden line side and combinations")
        << "5104" << false << 0 << QStringList{"hr:0x0207=0x0005"}
        << QStringList{"ChoseofLineSide=1", "EpImpCombiDefinition=2", "EqCombi1Q3=2"}
        << WordValues{{1, 0x00AA}, {5, 0}, {6, 0x000A}, {7, 0x0025}} << false;
}

// Update writes back every word as the meter holds it, whatever its range (the meter judges
// it), but word 5 (0) and the display bits without a box (0); or what a loaded file set.
void TestOrvex5100Settings::updateWritesBackWhatWasRead()
{
    QFETCH(QString, model);
    QFETCH(bool, sealed);
    QFETCH(int, display);
    QFETCH(QStringList, sets);
    QFETCH(QStringList, file);
    QFETCH(WordValues, written);
    QFETCH(bool, meterRefuses);
    QStringList args{"--model", model, "--display", QString::number(display)};
    for (const QString &set : sets)
        args << "--set" << set;
    // Seal status 10 at 0x0107 makes the meter sealed.
    if (sealed)
        args << "--set"
             << "hr:0x0107=10";
    GeneralSettingsPage *page = openSettings(args, QStringLiteral("Orvex ") + model);
    QVERIFY(page);
    // The page's sealed flag must follow the seal read.
    QCOMPARE(page->sealed, sealed);
    // Saves the page's settings, edits the listed keys in the file and loads it back before
    // Update.
    if (!file.isEmpty()) {
        const QString path = rig.dir->filePath(QStringLiteral("edited.conf"));
        QCOMPARE(page->writeSettingsFile(path), QString());
        editSettingsFile(path, QStringLiteral("GeneralSettings"), file);
        QCOMPARE(page->readSettingsFile(path), QString());
    }
    // The block as the simulator holds it before Update; expected applies the overrides.
    const Words before = meterBlock(*rig.meter);
    Words expected = before;
    for (auto word = written.cbegin(); word != written.cend(); ++word)
        expected[word.key()] = quint16(word.value());
    const qsizetype seen = rig.meter->requests().size();

    Boxes boxes;
    page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();
    // The update ends with a block read; once a request follows it, every answer is in.
    QTRY_VERIFY_WITH_TIMEOUT(followed(*rig.meter, seen, blockRead), longWait);
    // Every box must be closed before the texts are compared.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    QStringList texts{"Are you sure you want to send these parameters to the device?"};
    const bool compact = model == QLatin1String("5102");
    // Sealed adds one box after the question, worded by page.
    if (sealed)
        texts << (compact ? QStringLiteral("Ep_combi Definition can't be set under seal status!")
                          : QStringLiteral("Some parameters can't be set under seal status!"));
    if (meterRefuses) {
        texts << QStringLiteral("Parameters are over limit.Writing failed!");
        // Then, once, the write the meter refused (the one with the demand mode), named as the
        // form names what it carries.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), texts.size() + 1, longWait);
        QCOMPARE(boxes.texts.takeLast(),
                 QStringLiteral("The meter did not acknowledge these writes:\n"
                                "Meter Baud Rate, Meter Parity, Ep_combi Definition, Eq_Combi1 "
                                "(Demand) Definition, Eq_Combi2 (Demand) Definition, Energy Pulse "
                                "Output, Demand, VAR Calculation Method, VAR/PF Convention, "
                                "Non-Standard Seal Options of Seals (registers 0x0203-0x020F): "
                                "refused by the meter"));
    }
    QCOMPARE(boxes.texts, texts);
    // The seal box, second seen, is a question on the compact page and a notice on the full page.
    if (sealed)
        QCOMPARE(boxes.icons.at(1), compact ? QMessageBox::Question : QMessageBox::Information);

    // The writes into the block among the requests sent since Update.
    const QList<LoggedWrite> writes =
        blockWrites(rig.meter->requests().mid(seen), blockStart, before.size());
    QList<quint16> starts;
    for (const LoggedWrite &write : writes)
        starts << write.start;
    // Four writes in this order of start registers.
    QCOMPARE(starts, (QList<quint16>{0x0200, 0x0203, 0x0213, 0x0201}));
    // Each word written is compared with expected; the list names any that differ.
    const QStringList wrong = wordsNotAsExpected(writes, blockStart, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // With no refusal, the simulator's block equals the old block with every write applied.
    if (!meterRefuses)
        QCOMPARE(meterBlock(*rig.meter), blockAfterWrites(before, writes, blockStart));
}

// The block read's answer lost, the other answers in: Update is not possible and writes
// nothing; the page asks for the block again and Update follows once it is in.
void TestOrvex5100Settings::lostBlockAnswer()
{
    QVERIFY(connectToMeter({"--model", "5104"}, QStringLiteral("Orvex 5104")));
    const qsizetype seen = rig.meter->requests().size();
    // The simulator drops the answer to this block read; lost records what was dropped.
    LostAnswers lose(*rig.meter, {QStringLiteral("01,03,02,00,00,16")});
    rig.trigger("actionGeneralSettings");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), int(Orvex5100::GeneralSettings),
                              longWait);
    QWidget *page = rig.window->shownPage();
    auto *update = child<QPushButton>(*page, "updateDeviceButton");
    QTRY_COMPARE_WITH_TIMEOUT(lose.lost.size(), 1, longWait);
    // The command that sets up the loss must not have failed.
    QVERIFY(!lose.commandFailed);
    // Without the block nothing is written; the page asks for it again by itself.
    QVERIFY(!update->isEnabled());
    update->click();
    QVERIFY(waitUntilEnabled(update));
    // No function 0x10 write since the page opened, and exactly two block reads: the lost one and
    // the page's second.
    QCOMPARE(rig.meter->requests().mid(seen).filter(QRegularExpression("^01 10 ")), QStringList());
    QCOMPARE(rig.meter->requests().mid(seen).filter(QRegularExpression("^01 " + blockRead)).size(),
             2);
}

// The compact page: "No" to all data goes on to the energy question; both carry their word.
void TestOrvex5100Settings::compactQuestionOrder()
{
    // Level 2 preset, so the clear boxes can be checked.
    GeneralSettingsPage *page =
        openSettings({"--model", "5102", "--set", "hr:0x0210=2"}, QStringLiteral("Orvex 5102"));
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, "currentAuthorityLabel"), QStringLiteral("High"),
                              patience::eventMs);
    auto *all = child<QCheckBox>(*page, "clearMeterDataCheckBox");
    auto *energy = child<QCheckBox>(*page, "clearEnergyDataCheckBox");
    all->setChecked(true);
    energy->setChecked(true);
    const qsizetype seen = rig.meter->requests().size();
    // Yes to sending, No to clearing all data, Yes to clearing energy.
    Boxes boxes({QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes});
    page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();
    // The clear command: three registers at 0x0213, the first being 2.
    QTRY_VERIFY_WITH_TIMEOUT(requestIndex(rig.meter->requests(),
                                          QStringLiteral("01 10 02 13 00 03 06 00 02 "), seen) >= 0,
                             patience::eventMs);
    // The first text, the send question, is skipped.
    QCOMPARE(boxes.texts.mid(1),
             (QStringList{"Are you sure you want to clear all data of meter?",
                          "Are you sure you want to clear energy data of meter?"}));
    // Answering No unchecked the all-data box; the energy box stays.
    QVERIFY(!all->isChecked());
    QVERIFY(energy->isChecked());
    // Energy at 0x0900 is cleared on the meter.
    QTRY_COMPARE_WITH_TIMEOUT(meterBlock(*rig.meter, 0x0900, 2), (Words{0, 0}), patience::eventMs);
}

// The meter refuses the address: nothing else of the update is sent, to either address.
void TestOrvex5100Settings::refusedAddressKeepsTheRest()
{
    GeneralSettingsPage *page = openSettings({"--model", "5102"}, QStringLiteral("Orvex 5102"));
    QVERIFY(page);
    child<QSpinBox>(*page, "addressSpinBox")->setValue(9);
    const qsizetype seen = rig.meter->requests().size();
    // Just before the confirming Yes, the simulator is told to refuse its next request with
    // exception 4, so the first write of the update is refused.
    Boxes boxes({}, [this] { QCOMPARE(rig.meter->command("fault exception:4 1"), "OK"); });
    page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();
    // At least three boxes: the question, the refusal and what follows.
    QTRY_VERIFY_WITH_TIMEOUT(boxes.texts.size() >= 3, patience::eventMs);
    QVERIFY(boxes.texts.contains(QStringLiteral("Parameters are over limit.Writing failed!")));
    const qsizetype after = rig.meter->requests().size();
    // Over three further requests, time for any held-back write to have been sent.
    QTRY_VERIFY_WITH_TIMEOUT(rig.meter->requests().size() > after + 3, patience::eventMs);
    const QStringList sent = rig.meter->requests().mid(seen);
    // Only one write, from any address: the refused one.
    QCOMPARE(sent.filter(QRegularExpression("^.. 10 ")).size(), 1);
    // Nothing was sent to the new address 9.
    QCOMPARE(sent.filter(QRegularExpression("^09 ")), QStringList());
    // The utility and the meter both stay at address 1.
    QCOMPARE(deviceAddress, 1);
    QCOMPARE(meterBlock(*rig.meter).first(), quint16(1));
}

// New address and speed while the permission level is polled: the utility follows the meter
// once it has acknowledged, with the values that were sent.
void TestOrvex5100Settings::addressAndBaudSwitchWhilePolling()
{
    GeneralSettingsPage *page = openSettings({"--model", "5103"}, QStringLiteral("Orvex 5103"));
    QVERIFY(page);
    child<QSpinBox>(*page, "addressSpinBox")->setValue(5);
    child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText(QStringLiteral("19200"));
    // "None 2" means no parity with two stop bits; the meter's word 4 becomes 2.
    child<QComboBox>(*page, "RS485ParityComboBox")->setCurrentText(QStringLiteral("None 2"));
    Boxes boxes;
    page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();
    // Edits after the confirmation do not move the port.
    child<QComboBox>(*page, "RS485BaudRateComboBox")->setCurrentText(QStringLiteral("4800"));
    // The utility moves to address 5 once the meter acknowledged.
    QTRY_COMPARE_WITH_TIMEOUT(deviceAddress, 5, patience::eventMs);
    // A block read to address 5 shows polling follows the new address.
    QTRY_VERIFY_WITH_TIMEOUT(
        requestIndex(rig.meter->requests(), QStringLiteral("05 03 02 00 00 16 ")) >= 0,
        patience::eventMs);
    // The port's baud, parity and stop bits are read back from the library.
    const RtulinkApi *api = rtulinkApi();
    QCOMPARE(api->GetBaudrate(rtulinkHandle), 19200);
    QCOMPARE(api->GetParity(rtulinkHandle), 0u);
    QCOMPARE(api->GetStopBits(rtulinkHandle), 2u);
    QCOMPARE(meterBlock(*rig.meter).mid(3, 2), (Words{19200, 2}));
    // Polling goes on at the new address and speed.
    QCOMPARE(rig.meter->command(QStringLiteral("set hr 0x0210 2")), QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, "currentAuthorityLabel"), QStringLiteral("High"),
                              patience::eventMs);
    QCOMPARE(child<QSpinBox>(*page, "addressSpinBox")->value(), 5);
}

void TestOrvex5100Settings::clearCommandCarriedOut()
{
    GeneralSettingsPage *page =
        openSettings({"--model", "5104", "--set", "hr:0x0210=2"}, QStringLiteral("Orvex 5104"));
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(*page, "currentAuthorityLabel"), QStringLiteral("High"),
                              patience::eventMs);
    // The programme event log is not empty to begin with.
    QVERIFY(meterBlock(*rig.meter, 0x1A00, 2) != (Words{0, 0}));
    child<QCheckBox>(*page, "clearEventLogofProgramCheckBox")->click();
    child<QCheckBox>(*page, "clearEventLogofDmdheckBox")->click();
    Boxes boxes;
    page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();
    // 14 words at 0x1A00 and 11 at 0x1B00 are cleared; the cover log at 0x1C00 is kept.
    QTRY_COMPARE_WITH_TIMEOUT(meterBlock(*rig.meter, 0x1A00, 14), Words(14, 0), patience::eventMs);
    QCOMPARE(meterBlock(*rig.meter, 0x1B00, 11), Words(11, 0));
    QVERIFY(meterBlock(*rig.meter, 0x1C00, 2) != (Words{0, 0}));
    QVERIFY(boxes.texts.contains(
        QStringLiteral("Are you sure you want to clear event log of programme?")));
}

void TestOrvex5100Settings::eventLogFromTheMeter()
{
    RIG_CHECK(QVERIFY(rig.startMeter({"--model", "5104"})));
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel(QStringLiteral("Orvex 5104")));
    rig.trigger("actionEventLog");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), int(Orvex5100::EventLog),
                              patience::eventMs);
    QWidget *page = rig.window->shownPage();
    // The rotation brings the blocks in one by one.
    QTRY_VERIFY_WITH_TIMEOUT(!labelText(*page, "progTotalNum").isEmpty() &&
                                 !labelText(*page, "clearMeterTotalNum").isEmpty(),
                             patience::eventMs);
    // The simulator's logs, decoded as in eventLogRecords: a high-word-first total, month 13 as
    // 0001-01-01, and an unknown code as empty text.
    QCOMPARE(labelText(*page, "progTotalNum"), QStringLiteral("2147483649"));
    QCOMPARE(labelText(*page, "clearMeterTotalNum"), QStringLiteral("1"));
    QCOMPARE(labelText(*page, "programLSumLabel"), QStringLiteral("Set Device Clock"));
    QCOMPARE(labelText(*page, "programOTimeLabel"), QStringLiteral("0001-01-01\n  09:00:00"));
    QCOMPARE(labelText(*page, "programTTimeLabel"), QStringLiteral("2025-02-28\n  00:00:00"));
    QCOMPARE(labelText(*page, "programTSumLabel"), QString());
    QCOMPARE(labelText(*page, "openTotalNum"), QStringLiteral("65536"));
    QCOMPARE(labelText(*page, "clearLSumLabel"),
             QStringLiteral("Clear Event Log of\nOpening Meter Cover"));
}

QTEST_MAIN(TestOrvex5100Settings)
#include "tst_orvex5100_settings.moc"
