// screenshots_<utility>: the utility's real main window against a simulated meter, each page
// opened through its menu action as a click would, grabbed to PNG once its values have come.
// Built once per utility (SCREENSHOTS_UTILITY is its row in the tables below); run by
// scripts/screenshots.sh under an X server.
//
// Usage: screenshots_<utility> OUTPUT_DIR [--language en|zh]
// Writes OUTPUT_DIR/<utility>-<page>-<language>.png and the connection dialog as
// OUTPUT_DIR/<utility>-connection-<language>.png. Exit status 1 when a page could not be shown
// with its values (what went wrong is printed).
#include "comm.h"
#include "commoutlet.h"
#include "datalogpage.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "pressing.h"
#include "programdir.h"
#include "rtulinkbinding.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr int longWait = patience::eventMs;
constexpr QSize windowSize(1280, 800);

struct Page
{
    const char *action; // the menu action's object name
    const char *name;   // in the file name
    int exchanges;      // polled exchanges after the page's first reads (0: it polls nothing)
    const char *click;  // a button pressed once the page shows values (none: nullptr)
    bool inChinese;     // pictured in Chinese as well (fewer pictures: not TOU, DST, data logs)
};

struct Utility
{
    const char *name; // in the file names
    const char *program;
    bool translated;
    QStringList meterArgs; // the meter the run command simulates for this utility
    std::vector<std::pair<const char *, QVariant>> settings; // TestLink keys beyond the port's
    std::span<const Page> pages;
};

// A polled page reads its blocks in turn: the event log five, the others up to three. The
// settings pages read once.
constexpr Page orvex7100Pages[] = {
    {"actionRealTimeMetering", "realtime", 3, nullptr, true},
    {"actionEnergy", "energy", 3, nullptr, true},
    {"actionDemand", "demand", 3, nullptr, true},
    {"actionEventLog", "eventlog", 5, nullptr, true},
    {"actionDeviceInformation", "deviceinformation", 3, nullptr, true},
    {"actionGeneralSettings", "generalsettings", 3, nullptr, true},
    {"actionDaylightSTSettings", "dstsettings", 0, nullptr, false},
    {"actionTOUSettings", "tousettings", 0, nullptr, false},
    {"actionDataLogSettings", "datalogsettings", 0, nullptr, false},
    // Last: a page change would ask whether to save the records read.
    {"actionDataLog", "datalog", 3, "readButton", false},
};

// No translation: English only.
constexpr Page orvex7200Pages[] = {
    {"actionRealTimeMetering", "realtime", 3, nullptr, false},
    {"actionEnergy1", "energy1", 3, nullptr, false},
    {"actionEnergy2", "energy2", 3, nullptr, false},
    {"actionDemand", "demand", 3, nullptr, false},
    {"actionEventLog", "eventlog", 5, nullptr, false},
    {"actionAlarm_Log", "alarmlog", 4, nullptr, false},
    {"actionDeviceInformation", "deviceinformation", 3, nullptr, false},
    {"actionGeneralSettings", "generalsettings", 3, nullptr, false},
    {"actionDaylightSTSettings", "dstsettings", 0, nullptr, false},
    {"actionTOUSettings", "tousettings", 0, nullptr, false},
    {"actionAlarm_Settings", "alarmsettings", 0, nullptr, false},
};

constexpr Page orvex5100Pages[] = {
    {"actionRealTimeMetering", "realtime", 3, nullptr, true},
    {"actionEnergy", "energy", 3, nullptr, true},
    {"actionDemand", "demand", 3, nullptr, true},
    {"actionEventLog", "eventlog", 5, nullptr, true},
    {"actionDeviceInformation", "deviceinformation", 3, nullptr, true},
    {"actionGeneralSettings", "generalsettings", 3, nullptr, true},
    {"actionDaylightSTSettings", "dstsettings", 0, nullptr, false},
    {"actionTOUSettings", "tousettings", 0, nullptr, false},
};

// The meters and stored settings of scripts/run.sh, rows in the order of CMakeLists.txt.
const Utility utilities[] = {
    {"orvex7100",
     "Orvex7100",
     true,
     {"--model", "7104", "--variant", "F", "--display", "1", "--version", "2.01"},
     {{"DeviceType", QStringLiteral("Orvex 7104")},
      {"DeviceDisplay", 1},
      {"DeviceTypeName", QStringLiteral("HF")}},
     orvex7100Pages},
    {"orvex7200",
     "Orvex7200",
     false,
     {"--model", "7204", "--variant", "F"},
     {{"DeviceType", QStringLiteral("Orvex 7204")}},
     orvex7200Pages},
    {"orvex5100",
     "Orvex5100",
     true,
     {"--model", "5104", "--display", "1"},
     {{"DeviceType", QStringLiteral("Orvex 5104")}, {"DeviceDisplay", 1}},
     orvex5100Pages},
};

const Utility &utility = utilities[SCREENSHOTS_UTILITY];

// The settings file's numbers for English and Chinese.
constexpr int englishLanguageId = 31;
constexpr int chineseLanguageId = 25;

// Runs the event loop until done() holds or the time is up.
bool waitFor(const std::function<bool()> &done, int timeoutMs = longWait)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool savePicture(QWidget *widget, const QString &path)
{
    QApplication::processEvents(); // pending layouts before the picture
    // Quality 0: the strongest compression, the smallest file.
    if (widget->grab().save(path, "PNG", 0))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The utility's translation and Qt's catalogue beside a program directory of the tool's own.
// Without the utility's own the pictures would show English: that is a failure.
bool copyTranslations(const QString &to)
{
    for (const QString &name :
         {QStringLiteral("%1_zh_CN.qm").arg(utility.program), QStringLiteral("qt_zh_CN.qm")}) {
        const QString from = QStringLiteral(PROGRAM_DIR "/") + name;
        const bool required = name.startsWith(QLatin1String(utility.program));
        if (!QFile::exists(from) && !required)
            continue;
        if (!QFile::copy(from, QDir(to).filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
            return false;
        }
    }
    return true;
}

// Stands between the communication layer and the window and counts the exchanges that sent a
// frame (with nothing to send, an exchange ends without one); when an ended exchange let a
// page change happen, it notes how many reads the new page queued.
class ExchangeWatch : public CommOutlet
{
public:
    explicit ExchangeWatch(ShellWindow *window) : window(window) {}

    MeterPage *shownPage() const override { return window->shownPage(); }
    void showTxdLine(const QString &text) override
    {
        sending = true;
        window->showTxdLine(text);
    }
    void showRxdLine(const QString &text) override { window->showRxdLine(text); }
    void showStatisticsLine(const QString &text) override { window->showStatisticsLine(text); }
    void queueIdentificationQueries() override { window->queueIdentificationQueries(); }
    void decodeIdentification(quint16 start, const quint16 *words, quint16 count) override
    {
        window->decodeIdentification(start, words, count);
    }
    void exchangeEnded() override
    {
        if (sending)
            ++ended;
        sending = false;
        const MeterPage *before = window->shownPage();
        window->exchangeEnded();
        if (window->shownPage() != before)
            notePageShown();
    }
    void connectionClosed() override { window->connectionClosed(); }

    // Marks the start of the shown page's reads: those it queued, then its polling.
    void notePageShown()
    {
        pageStart = ended;
        pageReads = int(oneShotQueries.size());
    }
    // Nothing queued or under way, and at least polled exchanges after the page's reads.
    bool settled(int polled) const
    {
        return oneShotQueries.isEmpty() && !sending && ended >= pageStart + pageReads + polled;
    }

    QString state() const
    {
        return QStringLiteral("%1 exchanges, %2 queued; the page's reads: %3 from %4")
            .arg(ended)
            .arg(oneShotQueries.size())
            .arg(pageReads)
            .arg(pageStart);
    }

    bool sending = false;
    int ended = 0;

private:
    ShellWindow *window;
    int pageStart = 0;
    int pageReads = 0;
};

class Shooter
{
public:
    Shooter(QString outputDir, QString language)
        : output(std::move(outputDir)), language(std::move(language))
    {
    }

    bool run();

private:
    QString picturePath(const char *page) const
    {
        return QDir(output).filePath(
            QStringLiteral("%1-%2-%3.png").arg(utility.name, page, language));
    }
    bool openPage(const Page &page);
    void fail(const char *page, const char *what)
    {
        std::fprintf(stderr, "%s %s (%s): %s\n", utility.name, page, qPrintable(language), what);
        ok = false;
    }

    QString output;
    QString language;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ExchangeWatch> watch;
    bool ok = true;
};

bool Shooter::run()
{
    QTemporaryDir dir;
    if (!dir.isValid() || (language == QLatin1String("zh") && !copyTranslations(dir.path())))
        return false;
    setProgramDirectory(dir.path());
    resetCommState();
    {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("TestLink"));
        settings.setValue("PortNum", 1);
        settings.setValue("DevAddr", 1);
        settings.setValue("QueryInterval", 100);
        settings.setValue("LanguageId",
                          language == QLatin1String("zh") ? chineseLanguageId : englishLanguageId);
        for (const auto &[key, value] : utility.settings)
            settings.setValue(QLatin1String(key), value);
    }

    MeterSimProcess meter;
    if (!meter.start(utility.meterArgs))
        return false;
    const QString port = meter.linkPty(dir.path());
    if (port.isEmpty())
        return false;
    qputenv("RTULINK_COM1", QFile::encodeName(port));

    window = std::make_unique<MainWindow>();
    window->resize(windowSize);
    watch = std::make_unique<ExchangeWatch>(window.get());
    commOutlet = watch.get();
    // The connection dialog opens by itself once the window shows: its picture, then OK,
    // which connects.
    bool dialogShot = false;
    ModalAnswerer connection([&](QWidget *modal) {
        dialogShot = savePicture(modal, picturePath("connection"));
        if (auto *okButton = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            okButton->click();
    });
    window->show();
    if (!waitFor([&] { return connection.answered == 1 && portConnected; })) {
        fail("connection", "no connection");
        return false;
    }
    if (!dialogShot)
        ok = false;

    // Any other box that opens while the pages are shown is a fault the picture would not show:
    // named and closed. At the end a box is answered No (leaving the data log asks whether to
    // save the records read).
    bool shooting = true;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [this, &shooting] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (shooting) {
            std::fprintf(stderr, "%s: a box opened: %s %s\n", utility.name,
                         qPrintable(modal->windowTitle()), box ? qPrintable(box->text()) : "");
            ok = false;
        }
        if (box && box->button(QMessageBox::No))
            box->button(QMessageBox::No)->click();
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    boxes.start(50);

    for (const Page &page : utility.pages) {
        if (language == QLatin1String("zh") && !page.inChinese)
            continue;
        if (openPage(page) && !savePicture(window.get(), picturePath(page.name)))
            ok = false;
    }
    shooting = false;

    window->on_actionDisconnect_triggered();
    waitFor([] { return !portConnected; });
    window->close();
    commOutlet = window.get();
    watch.reset();
    window.reset();
    boxes.stop();
    meter.stop();
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
    return ok;
}

bool Shooter::openPage(const Page &page)
{
    auto *action = window->findChild<QAction *>(QLatin1String(page.action));
    if (!action || !action->isVisible() || !action->isEnabled()) {
        fail(page.name, "no visible action");
        return false;
    }
    const MeterPage *before = window->shownPage();
    action->trigger();
    // Made at once when no exchange is under way, else when it ends (the watch notes it).
    if (window->shownPage() != before)
        watch->notePageShown();
    if (!waitFor([&] { return window->shownPage() != before && window->pendingPageKind == 0; })) {
        fail(page.name, "the page did not open");
        return false;
    }
    MeterPage *shown = window->shownPage();
    if (shown->metaObject() == &MeterPage::staticMetaObject)
        fail(page.name, "a bare page of no kind");
    if (!shown->missingWidgets().isEmpty())
        fail(page.name, qPrintable(QStringLiteral("widgets missing from the form: ") +
                                   shown->missingWidgets().join(QStringLiteral(", "))));

    const int errors = responseErrorCount;
    bool done = waitFor([&] { return watch->settled(page.exchanges); });
    if (done && page.click) {
        // The page enables the button once it may act on it; a press before does nothing, and
        // the picture would show a page that never read.
        auto *button = shown->findChild<QPushButton *>(QLatin1String(page.click));
        if (!waitUntilEnabled(button)) {
            fail(page.name, stayedDisabled(button).constData());
            return false;
        }
        button->click();
        if (!dataLogState().reading) {
            fail(page.name, "the press started no read");
            return false;
        }
        watch->notePageShown();
        done = waitFor([&] { return !dataLogState().reading && watch->settled(page.exchanges); });
    }
    if (!done) {
        fail(page.name, qPrintable(QStringLiteral("no values in time (%1)").arg(watch->state())));
        return false;
    }
    if (responseErrorCount != errors)
        fail(page.name, "the meter's answers went wrong");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--language"));
    const QString language = at > 0 ? args.value(at + 1) : QStringLiteral("en");
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-')) ||
        (language != QLatin1String("en") && language != QLatin1String("zh")) ||
        (language == QLatin1String("zh") && !utility.translated)) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [--language en%s]\n", argv[0],
                     utility.translated ? "|zh" : "");
        return 2;
    }
    if (!QDir().mkpath(args.at(1)))
        return 1;
    if (qEnvironmentVariableIsEmpty("METERSIM"))
        qputenv("METERSIM", METERSIM_PATH);
    if (!loadRtulink()) {
        std::fprintf(stderr, "libRtulink could not be loaded\n");
        return 1;
    }
    Shooter shooter(args.at(1), language);
    return shooter.run() ? 0 : 1;
}
