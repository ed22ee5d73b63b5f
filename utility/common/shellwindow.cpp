/*
 * Holds the library handle and the shown meter page for one utility window. The constructor reads
 * the stored language and loads the Chinese translators; startShell then finds the form's scroll
 * area and actions, registers the window as mainWindow and commOutlet, fills the status bar and
 * applies the stored model. The first show creates the library object, registers its callbacks,
 * loads the stored connection and opens the settings dialog. Page changes go through
 * pendingPageKind: while the library polls they wait for exchangeEnded, otherwise switchPage
 * builds the page at once. Settings are written back after each accepted identification, with one
 * warning per distinct write failure.
 */
#include "shellwindow.h"

#include "comm.h"
#include "labelholder.h"
#include "portdevice.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "settingsfile.h"
#include "storedconnection.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <memory>

namespace {

// The settings file keeps the Qt 4 numbering of languages: 25 is Chinese there (Qt 6 moved
// Chinese to 58 and gave 25 to Azerbaijani).
constexpr int chineseLanguageId = 25;

// The default for LanguageId when the settings hold none; only chineseLanguageId turns the
// translators on, so English (31) and every other language (0) both keep the source-language
// texts.
int systemLanguageId()
{
    switch (QLocale::system().language()) {
    case QLocale::Chinese:
        return chineseLanguageId;
    case QLocale::English:
        return 31;
    default:
        return 0;
    }
}

// Prefix of every key read here; the writer in saveConnectionSettings names the same group as
// "TestLink", without the slash.
const QString group = QStringLiteral("TestLink/");

} // namespace

// Set by startShell and cleared by the destructor only while it still points at that window.
ShellWindow *mainWindow = nullptr;

ShellWindow::ShellWindow(ShellProfile profile, QWidget *parent)
    : QMainWindow(parent), shellProfile(std::move(profile))
{
    // The profile's model stands until startShell applies the stored one or an identification
    // replaces it.
    deviceModel = shellProfile.defaultModel;
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    // Without hasLanguage the stored id is not read and language stays 0, so the constructor loads
    // no translator.
    if (shellProfile.hasLanguage)
        language = settings.value(group + "LanguageId", systemLanguageId()).toInt();
    // Both translators exist from here on, whatever the language, so loadTranslators and
    // removeTranslators can use them at any later point.
    appTranslator = new QTranslator;
    qtTranslator = new QTranslator;
    if (language == chineseLanguageId)
        loadTranslators();
}

ShellWindow::~ShellWindow()
{
    // closeEvent sets the handle to 0 after its own close, so the object is not destroyed a second
    // time here.
    if (const RtulinkApi *api = rtulinkApi(); api && rtulinkHandle) {
        api->ClosePort(rtulinkHandle);
        api->DestroyObject(rtulinkHandle);
        rtulinkHandle = 0;
    }
    removeTranslators();
    delete appTranslator;
    delete qtTranslator;
    // The globals are cleared only when they name this window, so another window's registration is
    // left in place.
    if (mainWindow == this)
        mainWindow = nullptr;
    if (commOutlet == this)
        commOutlet = nullptr;
}

void ShellWindow::startShell()
{
    // The lookups by object name need the utility's setupUi to have run; a missing child leaves
    // its pointer null, which updateConnectActions and buildPage both tolerate.
    scrollArea = findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    connectAction = findChild<QAction *>(QStringLiteral("actionConnect"));
    disconnectAction = findChild<QAction *>(QStringLiteral("actionDisconnect"));
    // applyTitle appends to whatever title is current, so it must follow setupUi, which sets the
    // form's title.
    applyTitle();
    currentPage = nullptr;
    shownKind = 0;
    // From here on the communication layer reports to this window through the CommOutlet overrides
    // below.
    mainWindow = this;
    commOutlet = this;

    // The holders get the status bar as parent; the label pointers are taken from them once and
    // kept for the utilities.
    pageLine = new LabelHolder(statusBar());
    txdLine = new LabelHolder(statusBar());
    rxdLine = new LabelHolder(statusBar());
    statisticsLine = new LabelHolder(statusBar());
    pageLabel = pageLine->label();
    txdLabel = txdLine->label();
    rxdLabel = rxdLine->label();
    statisticsLabel = statisticsLine->label();
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    txdLabel->setObjectName(QStringLiteral("txdLabel"));
    rxdLabel->setObjectName(QStringLiteral("rxdLabel"));
    statisticsLabel->setObjectName(QStringLiteral("statisticsLabel"));
    // All four lines get stretch 1 and left alignment; the three fixed ones also get their
    // starting size hint as a minimum so the status bar cannot squeeze them below it, while the
    // statistics line may shrink.
    for (LabelHolder *line : {pageLine, txdLine, rxdLine, statisticsLine}) {
        line->label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (line != statisticsLine) {
            line->label()->setMinimumSize(line->label()->sizeHint());
            line->setMinimumSize(line->label()->sizeHint());
        }
        statusBar()->addWidget(line, 1);
    }
    statisticsLabel->setIndent(3);

    // The form starts disconnected: Connect enabled, Disconnect disabled.
    portConnected = false;
    updateConnectActions(false);

    // Stored model and display mode win over the profile defaults; a missing DeviceDisplay counts
    // as 0.
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    const QString model =
        settings.value(group + "DeviceType", shellProfile.defaultModel).toString();
    const int display = settings.value(group + "DeviceDisplay", 0).toInt();
    applyDeviceModel(model);
    if (shellProfile.hasDisplayMode)
        applyDisplayMode(display);
}

void ShellWindow::applyTitle()
{
    if (!shellProfile.version.isEmpty())
        setWindowTitle(windowTitle() + QLatin1Char(' ') + shellProfile.version);
}

// --- start-up and settings -----------------------------------------------------------------

void ShellWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    const RtulinkApi *api = rtulinkApi();
    // Only the first show with a loaded library creates the object: a later show finds
    // rtulinkHandle nonzero and returns, and without the library nothing is set up.
    if (!api || rtulinkHandle != 0)
        return;
    rtulinkHandle = api->CreateObject();
    // Callbacks are registered before anything else is set on the handle; the stored port, line
    // and interval are applied once the handle exists.
    registerCallbacks(*api, rtulinkHandle);
    api->SetIgnoreNullQuery(rtulinkHandle, 1);
    loadConnectionSettings();
    // The settings dialog opens from the event loop 100 ms later, after the window has appeared;
    // showConnectSetting reports a failed CreateObject instead.
    QTimer::singleShot(100, this, &ShellWindow::showConnectSetting);
}

void ShellWindow::closeEvent(QCloseEvent *event)
{
    // Port and object are released before the close is accepted, so the destructor then finds the
    // handle 0 and leaves the library alone.
    if (const RtulinkApi *api = rtulinkApi()) {
        api->ClosePort(rtulinkHandle);
        api->DestroyObject(rtulinkHandle);
        rtulinkHandle = 0;
    }
    event->accept();
}

void ShellWindow::loadConnectionSettings()
{
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    // Port, line and interval go to the library handle; only the device address is kept in the
    // window.
    const StoredConnection stored = readStoredConnection(settings);
    api->SetPortNum(rtulinkHandle, quint32(stored.portNum));
    // Baud rate, parity and stop bits are handed over together as one line setting.
    putLineInForce({quint32(stored.baudrate), int(stored.parity), int(stored.stopBits)});
    api->SetQueryInterval(rtulinkHandle, stored.queryInterval);
    deviceAddress = stored.deviceAddress;
    if (shellProfile.savesVariant)
        meterVariant = settings.value(group + "DeviceTypeName", QStringLiteral("HF")).toString();
}

void ShellWindow::saveConnectionSettings()
{
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;
    // Values are read back from the library rather than from the file, so the file records what
    // the handle uses; port, parity and stop bits keep only their low 16 bits, e.g. 0x00010003
    // becomes 3.
    SettingValues values = {
        {"PortNum", int(api->GetPortNum(rtulinkHandle) & 0xFFFF)},
        {"Baudrate", int(api->GetBaudrate(rtulinkHandle))},
        {"Parity", int(api->GetParity(rtulinkHandle) & 0xFFFF)},
        {"StopBits", int(api->GetStopBits(rtulinkHandle) & 0xFFFF)},
        {"QueryInterval", int(api->GetQueryInterval(rtulinkHandle))},
        {"DevAddr", deviceAddress},
        {"DeviceType", deviceModel},
    };
    // The optional keys follow the profile flags, so a utility without a feature never writes its
    // key.
    if (shellProfile.savesVariant)
        values.append({"DeviceTypeName", meterVariant});
    if (shellProfile.hasDisplayMode)
        values.append({"DeviceDisplay", displayModeFlag});
    if (shellProfile.hasLanguage)
        values.append({"LanguageId", language});
    storeAppConfig(QStringLiteral("TestLink"), values);
}

void ShellWindow::storeAppConfig(const QString &group, const SettingValues &values)
{
    // Only that group's lines change, and a full disk leaves the old file whole.
    const QString reason = SettingsFile::writeGroup(appConfigPath(), group, values);
    // An empty reason means success and clears the remembered failure, so the next failure of any
    // kind shows a box again.
    if (reason.isEmpty()) {
        appConfigFailure.clear();
        return;
    }
    // Every identification writes again: one box per failure, not one per answer. Boxes are
    // not opened inside the library's callbacks.
    if (reason == appConfigFailure)
        return;
    // The reason is remembered before the box is scheduled, so identical failures during the 10 ms
    // wait schedule no second box.
    appConfigFailure = reason;
    QTimer::singleShot(10, this, &ShellWindow::msgBoxAppConfigFailure);
}

void ShellWindow::msgBoxAppConfigFailure()
{
    // The box reads appConfigFailure when it opens, so it shows the latest remembered reason.
    QMessageBox::warning(
        nullptr, tr("Warning"),
        tr("The connection settings could not be stored.\n%1").arg(appConfigFailure));
}

// --- the communication layer's outlet ----------------------------------------------------------

void ShellWindow::showTxdLine(const QString &text)
{
    txdLine->setText(text);
}

void ShellWindow::showRxdLine(const QString &text)
{
    rxdLine->setText(text);
}

void ShellWindow::showStatisticsLine(const QString &text)
{
    statisticsLine->setText(text);
}

void ShellWindow::exchangeEnded()
{
    // The end of each exchange is where a page change that requestPage deferred during polling is
    // carried out.
    runPendingPageChange();
}

void ShellWindow::connectionClosed()
{
    // Connect becomes available again and the transmit and receive lines are cleared; the
    // statistics line keeps its last text.
    updateConnectActions(false);
    txdLine->setText(QString());
    rxdLine->setText(QString());
}

void ShellWindow::portWentAway()
{
    // The page's commands follow the closed connection; the box opens from the event loop, not
    // inside the library's callback.
    updateCurrentPageButtons();
    const RtulinkApi *api = rtulinkApi();
    // The port number is read now, while the handle still exists, keeping the low 16 bits; it is 0
    // without a library or handle.
    lostPort = api && rtulinkHandle ? int(api->GetPortNum(rtulinkHandle) & 0xFFFF) : 0;
    QTimer::singleShot(10, this, &ShellWindow::msgBoxPortWentAway);
}

void ShellWindow::msgBoxPortWentAway()
{
    // An empty device path leaves the device line out of the text.
    const PortDevice device = portDevice(lostPort);
    QString text = tr("The serial port 'COM%1' went away: the connection is closed.").arg(lostPort);
    if (!device.path.isEmpty())
        text += QLatin1Char('\n') + tr("Device: %1").arg(QDir::toNativeSeparators(device.path));
    text += QLatin1Char('\n') + tr("Connect again once the device is back.");
    QMessageBox::critical(nullptr, tr("Error"), text, QMessageBox::Ok);
}

// --- connect and disconnect ------------------------------------------------------------------

void ShellWindow::updateConnectActions(bool connected)
{
    // A form without either action simply skips it.
    if (connectAction)
        connectAction->setEnabled(!connected);
    if (disconnectAction)
        disconnectAction->setEnabled(connected);
}

void ShellWindow::on_actionConnect_triggered()
{
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;
    // A failed open shows its box 100 ms later from the event loop and leaves the connection state
    // and actions untouched.
    if (!api->OpenPort(rtulinkHandle)) {
        QTimer::singleShot(100, this, &ShellWindow::openPortFailure);
        return;
    }
    // State is set before the page is told, so updateCurrentPageButtons and queueCurrentPageReads
    // see a connected port.
    portConnected = true;
    updateConnectActions(true);
    updateCurrentPageButtons();
    queueCurrentPageReads();
    waitMs(1000);
    // A disconnect or a window close during the wait leaves the port closed or the handle 0:
    // StartQuery then starts nothing. A port that went away during the wait ends the
    // connection as it would while polling.
    if (!api->StartQuery(rtulinkHandle, 1) && rtulinkHandle != 0 && portConnected &&
        !disconnectPending)
        onQueryFinish(rtulinkHandle);
}

QString ShellWindow::openFailureText(int port)
{
    // The first line always names the port; when portDevice gives no path the text ends there,
    // e.g. "Cannot open the serial port 'COM3'.".
    QString text = tr("Cannot open the serial port 'COM%1'.").arg(port);
    const PortDevice device = portDevice(port);
    if (device.path.isEmpty())
        return text;
    const QString path = QDir::toNativeSeparators(device.path);
    text += QLatin1Char('\n');
    // fromEnvironment tells whether the path came from the RTULINK_COM<n> variable; either way the
    // variable's name for this port is shown.
    text += device.fromEnvironment
                ? tr("Device tried: %1 (named by RTULINK_COM%2)").arg(path).arg(port)
                : tr("Device tried: %1 (RTULINK_COM%2 is not set)").arg(path).arg(port);
    text += QLatin1Char('\n');
    // diagnosePortFailure classifies the path; each listed outcome adds one line of advice.
    switch (diagnosePortFailure(device.path)) {
    case PortFailure::Missing:
        text += tr("The device does not exist: check the adapter and the port number.");
        break;
    case PortFailure::Busy:
        text += tr("The device is in use by another program.");
        break;
    case PortFailure::NoPermission:
        text += tr("You have no permission to use the device. On Debian, add your user to the "
                   "group dialout (sudo adduser $USER dialout) and log in again.");
        break;
    case PortFailure::NotSerial:
        text += tr("The device is not a serial port.");
        break;
    case PortFailure::Unknown:
        text += tr("The system gives no reason.");
        break;
    }
    return text;
}

void ShellWindow::openPortFailure()
{
    const RtulinkApi *api = rtulinkApi();
    // Port 0 stands for no library, as in portWentAway.
    const int port = api ? int(api->GetPortNum(rtulinkHandle) & 0xFFFF) : 0;
    QMessageBox::critical(nullptr, tr("Error"), openFailureText(port), QMessageBox::Ok);
}

void ShellWindow::on_actionDisconnect_triggered()
{
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;
    // disconnectPending is set before the page buttons update, so pages and the delayed StartQuery
    // in on_actionConnect_triggered see the disconnect at once.
    disconnectPending = true;
    updateCurrentPageButtons();
    // While a query port is active the stop is left to the library, which ends the running
    // exchange first; with nothing polling, onQueryFinish is called directly so the same finishing
    // path runs.
    if (api->GetQueryPort(rtulinkHandle))
        api->StopQuery(rtulinkHandle); // the library calls onQueryFinish after this exchange
    else
        onQueryFinish(rtulinkHandle);
}

void ShellWindow::on_actionConnectionSettings_triggered()
{
    runConnectionDialog();
}

void ShellWindow::showConnectSetting()
{
    // Only showEvent schedules this, and only after CreateObject, so a 0 handle here means the
    // library gave no object.
    if (rtulinkHandle != 0) {
        on_actionConnectionSettings_triggered();
        return;
    }
    QMessageBox::critical(nullptr, tr("Error"), tr("Create the object 'Rtulink' failed!"),
                          QMessageBox::Ok);
}

void ShellWindow::msgBoxDeviceType()
{
    QMessageBox::about(nullptr, tr("Error"), tr("Unknown device type, can't connect!"));
}

// --- pages ---------------------------------------------------------------------------------

void ShellWindow::requestPage(int kind)
{
    // The newest request replaces an older pending one; only the last kind asked for is built.
    pendingPageKind = kind;
    const RtulinkApi *api = rtulinkApi();
    // A nonzero GetQueryPort is taken as polling, and the change then waits for exchangeEnded.
    if (api && api->GetQueryPort(rtulinkHandle))
        return; // onAfterResponse makes the change when the running exchange has ended
    if (switching)
        return;   // a change is under way (its page's close handler runs a modal box)
    switchPage(); // takes the pending kind, whatever the page's answer
}

void ShellWindow::runPendingPageChange()
{
    // With nothing pending, or a change already running, the call does nothing; the running change
    // picks up a new request itself.
    if (pendingPageKind == 0 || switching)
        return;
    switchPage();
}

bool ShellWindow::switchPage()
{
    // Cleared first: the shown page's close handler may run a modal box, whose loop can
    // deliver another end of exchange; that one must not start a second change.
    const int kind = pendingPageKind;
    pendingPageKind = 0;
    if (kind == 0)
        return false;
    switching = true;
    // switching guards requestPage and runPendingPageChange against re-entry while buildPage runs.
    const bool switched = buildPage(kind);
    switching = false;

    // A page asked for while the change was under way: made now, unless the library polls
    // (then the next end of exchange makes it).
    if (pendingPageKind != 0) {
        const RtulinkApi *api = rtulinkApi();
        // Each round clears pendingPageKind first, so this recursion stops once no request arrives
        // during a build.
        if (!(api && api->GetQueryPort(rtulinkHandle)))
            switchPage();
    }
    // The result is that of the first build; a follow-up change made above does not alter it.
    return switched;
}

bool ShellWindow::buildPage(int kind)
{
    // An unknown kind gives an empty function and a missing scroll area gives nowhere to show;
    // both leave the current page as it is.
    const auto factory = shellProfile.pages.value(kind);
    if (!factory || !scrollArea)
        return false;
    if (currentPage && !currentPage->close())
        return false; // the page refused; it stays, and the request is dropped
    // From here on the shown kind is 0 until the new page is in place.
    currentPage = nullptr;
    shownKind = 0;

    MeterPage *page = factory();
    // The old page is deleted from the event loop, never while one of its own handlers may
    // still be on the stack.
    if (QWidget *old = scrollArea->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // setWidget makes the scroll area the owner of the factory's new page.
    scrollArea->setWidget(page);
    currentPage = page;
    shownKind = kind;
    updatePageLabel();
    // A page built while connected queues its reads at once; otherwise on_actionConnect_triggered
    // queues them on connecting.
    if (portConnected)
        queueCurrentPageReads();
    return true;
}

void ShellWindow::updatePageLabel()
{
    if (!pageLabel)
        return;
    // The line reads the model text, a colon and the page's description, which is empty when no
    // page is shown.
    pageLine->setText(deviceModel + QStringLiteral(": ") +
                      (currentPage ? currentPage->accessibleDescription() : QString()));
}

// --- identification ----------------------------------------------------------------------

void ShellWindow::queueIdentificationQueries()
{
    // Asks for the nine words at 0xF000 that decodeIdentification checks; the word at 0xF200 is
    // added only for display-mode utilities.
    oneShotQueries.append(addressField() + QStringLiteral(",03,F0,00,00,09"));
    if (shellProfile.hasDisplayMode)
        oneShotQueries.append(addressField() + QStringLiteral(",03,F2,00,00,01"));
}

void ShellWindow::decodeIdentification(quint16 start, const quint16 *words, quint16 count)
{
    // A null word array is ignored; only the two exact start and count pairs below are decoded,
    // any other answer does nothing.
    if (!words)
        return;
    if (start == 0xF000 && count == 9) {
        // Each word gives two characters, high byte first: 0x4844 gives 'H' then 'D'.
        char chars[18];
        for (int i = 0; i < 9; ++i) {
            chars[2 * i] = char(words[i] >> 8);
            chars[2 * i + 1] = char(words[i] & 0xFF);
        }
        // An answer counts only when the first character is 'H' and the second is one of the
        // profile's variant letters; chars[3], the low byte of the second word, picks the model.
        const bool accepted =
            chars[0] == 'H' && shellProfile.variantLetters.contains(QLatin1Char(chars[1]));
        if (accepted) {
            // An unknown model digit changes and stores nothing: writing the model now would
            // replace a stored one that no identification gives (the Orvex 7205).
            const auto model = shellProfile.modelByDigit.constFind(QLatin1Char(chars[3]));
            if (model != shellProfile.modelByDigit.constEnd()) {
                if (*model != deviceModel)
                    deviceModel = *model;
                applyDeviceModel(deviceModel);
                saveConnectionSettings();
            }
        } else {
            // A rejected answer disconnects at once; its box opens 10 ms later from the event
            // loop.
            QTimer::singleShot(10, this, &ShellWindow::msgBoxDeviceType);
            on_actionDisconnect_triggered();
        }
        // The variant follows the second character even for a rejected answer; any other letter
        // keeps the old variant.
        if (shellProfile.savesVariant) {
            if (chars[1] == 'D')
                meterVariant = QStringLiteral("HD");
            else if (chars[1] == 'F')
                meterVariant = QStringLiteral("HF");
        }
        // The firmware text is the four characters of words 4 and 5, e.g. 0x3130 and 0x3233 give
        // "1023".
        firmwareVersion = QString::fromLatin1(chars + 8, 4);
    } else if (shellProfile.hasDisplayMode && start == 0xF200 && count == 1) {
        // Any nonzero word means display mode 1; the result is stored at once.
        applyDisplayMode(words[0] != 0 ? 1 : 0);
        saveConnectionSettings();
    }
}

void ShellWindow::applyDisplayMode(int flag)
{
    // saveConnectionSettings and manualPath read displayModeFlag, so an override that skips this
    // base call leaves them with the old mode.
    displayModeFlag = flag != 0 ? 1 : 0;
}

// --- language, help, about, exit --------------------------------------------------------------

void ShellWindow::loadTranslators()
{
    // A missing file leaves the translator empty; it is installed all the same.
    removeTranslators();
    // Both files are looked up next to the program: qt_zh_CN.qm for Qt's own texts and the program
    // name plus _zh_CN.qm for the utility's.
    const QString dir = programDirectory();
    (void)qtTranslator->load(dir + QStringLiteral("/qt_zh_CN.qm"));
    QCoreApplication::installTranslator(qtTranslator);
    (void)appTranslator->load(dir + QLatin1Char('/') + shellProfile.programName +
                              QStringLiteral("_zh_CN.qm"));
    QCoreApplication::installTranslator(appTranslator);
}

void ShellWindow::removeTranslators()
{
    QCoreApplication::removeTranslator(appTranslator);
    QCoreApplication::removeTranslator(qtTranslator);
}

void ShellWindow::changeLanguage()
{
    // The language toggles between chineseLanguageId and 0; it reaches the file only with the next
    // saveConnectionSettings.
    if (language == chineseLanguageId) {
        removeTranslators();
        language = 0;
    } else {
        loadTranslators();
        language = chineseLanguageId;
    }
    retranslateForm();
    applyTitle();
    // The shown page is rebuilt through requestPage, so during polling this waits for the end of
    // the exchange like any page change.
    if (shownKind != 0)
        requestPage(shownKind); // pages set their texts when built
}

QString ShellWindow::manualPath() const
{
    const bool chineseManual = shellProfile.hasDisplayMode && displayModeFlag == 1;
    return programDirectory() + QLatin1Char('/') + shellProfile.programName +
           (chineseManual ? QStringLiteral(" Manual (zh_CN).pdf") : QStringLiteral(" Manual.pdf"));
}

void ShellWindow::on_actionHelp_triggered()
{
    const QString path = manualPath();
    // Without a box the action would silently do nothing where no manual was installed or no
    // program for PDF files is (Qt tells that reason on standard error only).
    QString problem;
    if (!QFileInfo::exists(path))
        problem = tr("The manual was not found:");
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        problem = tr("The manual could not be opened:");
    if (!problem.isEmpty())
        QMessageBox::information(this, tr("Help"),
                                 problem + QLatin1Char('\n') + QDir::toNativeSeparators(path));
}

void ShellWindow::runConnectionDialog()
{
    // A profile without a connection form makes the action do nothing; the About box below behaves
    // the same way.
    if (!shellProfile.connectSettings)
        return;
    ConnectSetting dialog(shellProfile.connectSettings());
    dialog.exec();
}

void ShellWindow::runAboutDialog()
{
    if (!shellProfile.about)
        return;
    // The About box gets the current language id.
    AboutDlg dialog(shellProfile.about(), language);
    dialog.exec();
}

void ShellWindow::on_actionAbout_triggered()
{
    runAboutDialog();
}

void ShellWindow::on_actionExit_triggered()
{
    close();
}

// --- program entry -----------------------------------------------------------------------------

int runUtility(const std::function<ShellWindow *()> &makeWindow, const QString &libraryName,
               LibraryLoad order)
{
    std::unique_ptr<ShellWindow> window;
    // AfterWindow builds the window before loadRtulink; otherwise it is built right after, whether
    // the load succeeded or not.
    if (order == LibraryLoad::AfterWindow)
        window.reset(makeWindow());
    const bool loaded = loadRtulink(libraryName);
    if (!window)
        window.reset(makeWindow());
    // On failure the window is destroyed by the unique_ptr without ever being shown, so it holds
    // no library handle to release.
    if (!loaded) {
        QMessageBox::critical(nullptr, QObject::tr("Error"),
                              QObject::tr("Load the file 'Rtulink.dll' failed!"), QMessageBox::Ok);
        return 1;
    }
    // Showing the window triggers showEvent, which creates the library object.
    window->showMaximized();
    return QApplication::exec();
}
