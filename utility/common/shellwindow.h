// The main window core shared by the meter utilities: start-up and library binding,
// "Appconfig.user", connect and disconnect, one page at a time in a scroll area, the page
// change (deferred while the library polls), identification, language and Help.
//
// A utility derives its MainWindow from ShellWindow, builds its own form in its constructor
// (setupUi, which connects the on_action..._triggered slots by name) and then calls
// startShell(). It supplies its tables and its dialogs' data through ShellProfile and
// overrides the few operations that differ: applyDeviceModel, applyDisplayMode,
// retranslateForm.
// The form must hold a QScrollArea "scrollArea", a QStatusBar and the actions
// "actionConnect" and "actionDisconnect".
#pragma once

#include "aboutdlg.h"
#include "commoutlet.h"
#include "connectsetting.h"
#include "meterpage.h"
#include "settingsfile.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class LabelHolder;
class QTranslator;

struct ShellProfile
{
    QString programName;        // "Orvex7100": "<name>_zh_CN.qm", "<name> Manual.pdf"
    QString version;            // appended to the title after a blank; empty: nothing appended
    QString defaultModel;       // DeviceType default and the first deviceModel, e.g. "Orvex 7102"
    bool hasLanguage = true;    // translators, TestLink/LanguageId
    bool hasDisplayMode = true; // 0xF200 read, TestLink/DeviceDisplay, Chinese manual
    bool savesVariant = true;   // TestLink/DeviceTypeName
    QString variantLetters;     // accepted second identification characters, e.g. "DF"
    QHash<QChar, QString> modelByDigit;             // identification model digit -> model text
    QHash<int, std::function<MeterPage *()>> pages; // page kind -> factory
    std::function<ConnectSettingOptions()> connectSettings; // the connection dialog's form, values
    std::function<AboutInfo()> about;                       // the About box's texts
};

class ShellWindow : public QMainWindow, public CommOutlet
{
    Q_OBJECT
public:
    ~ShellWindow() override;

    const ShellProfile &profile() const { return shellProfile; }
    int languageId() const { return language; }
    // The manual Help opens: chosen by the meter's display kind, not the interface language.
    QString manualPath() const;

    // --- page management ---
    void requestPage(int kind);
    bool switchPage();
    int shownPageKind() const { return shownKind; }
    MeterPage *shownPage() const override { return currentPage; }
    int pendingPageKind = 0;
    void runPendingPageChange(); // the deferred change, run by onAfterResponse
    void updatePageLabel();

    // Switches the interface between the source language and Chinese and builds the shown
    // page anew (utilities with a language action call it from their slot).
    void changeLanguage();

    // --- connection ---
    void updateConnectActions(bool connected);
    void loadConnectionSettings();
    void saveConnectionSettings();
    // Writes values into group of "Appconfig.user"; a failed write is shown in a warning box
    // (once until a write succeeds again).
    void storeAppConfig(const QString &group, const SettingValues &values);

    // --- identification ---
    void queueIdentificationQueries() override;
    void decodeIdentification(quint16 start, const quint16 *words, quint16 count) override;
    virtual void applyDeviceModel(const QString &modelText) = 0;
    virtual void applyDisplayMode(int flag);

    // --- the communication layer's outlet ---
    void showTxdLine(const QString &text) override;
    void showRxdLine(const QString &text) override;
    void showStatisticsLine(const QString &text) override;
    void exchangeEnded() override;
    void connectionClosed() override;
    void portWentAway() override;

    // --- status-bar labels ---
    QLabel *pageLabel = nullptr;
    QLabel *txdLabel = nullptr;
    QLabel *rxdLabel = nullptr;
    QLabel *statisticsLabel = nullptr;
    // The holders of the four labels in the status bar (write the lines through them).
    LabelHolder *pageLine = nullptr;
    LabelHolder *txdLine = nullptr;
    LabelHolder *rxdLine = nullptr;
    LabelHolder *statisticsLine = nullptr;

    // The box text when port number `port` does not open: the device tried and why it failed.
    static QString openFailureText(int port);

public slots:
    void on_actionConnect_triggered();
    void on_actionDisconnect_triggered();
    void on_actionConnectionSettings_triggered();
    void on_actionExit_triggered();
    void on_actionAbout_triggered();
    void on_actionHelp_triggered();
    void openPortFailure();
    void msgBoxPortWentAway();
    void showConnectSetting();
    void msgBoxDeviceType();
    void msgBoxAppConfigFailure();

protected:
    ShellWindow(ShellProfile profile, QWidget *parent);

    // Second half of construction, after the utility's setupUi.
    void startShell();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // The utility's form texts again (retranslateUi).
    virtual void retranslateForm() = 0;
    // The utility's dialogs from its profile, run modally without parent.
    virtual void runConnectionDialog();
    virtual void runAboutDialog();

    // Sets the form title plus " " and the version.
    void applyTitle();

private:
    bool buildPage(int kind);
    void loadTranslators();
    void removeTranslators();

    ShellProfile shellProfile;
    int language = 0;
    QScrollArea *scrollArea = nullptr;
    QAction *connectAction = nullptr;    // the form's "actionConnect"
    QAction *disconnectAction = nullptr; // the form's "actionDisconnect"
    MeterPage *currentPage = nullptr;
    int shownKind = 0;
    bool switching = false;
    QTranslator *appTranslator = nullptr;
    QTranslator *qtTranslator = nullptr;
    QString appConfigFailure; // the last failed write's reason, shown once
    int lostPort = 0;         // the port number that went away, for its box
};

// The one main window (set by startShell).
extern ShellWindow *mainWindow;

// Whether a utility loads the library before or after it builds its window (and first page).
enum class LibraryLoad { BeforeWindow, AfterWindow };

// The program entry of a utility: loads the library (libraryName) and builds the window with
// makeWindow in the utility's order, shows it maximized and runs the event loop. When the
// library cannot be loaded it reports "Load the file 'Rtulink.dll' failed!" and returns 1
// without running the loop (the window goes without having been shown).
int runUtility(const std::function<ShellWindow *()> &makeWindow,
               const QString &libraryName = QStringLiteral("Rtulink"),
               LibraryLoad order = LibraryLoad::BeforeWindow);
