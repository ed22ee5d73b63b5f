// Every action of one utility's main window, for every model, display and variant the utility
// knows, end to end: the real library and widgets against the simulated meter on a pty as COM1.
// Built once per utility (WALK_UTILITY names its row in walktables.h). For each meter the
// window connects, waits until the meter is identified, and then triggers its actions in turn:
// each page action shows a page of its own (not the bare base page, no widget its logic binds
// missing), each dialog action runs its dialog, which is closed again; the actions the window hides
// for the model stay hidden and are not triggered. Qt may print no warning during the walk. The
// Chinese rows switch the interface through the language action and look for English texts of
// the translation tables on every page, dialog, menu and action.
#include "mainwindow.h"
#include "meterpage.h"
#include "rtulinkbinding.h"
#include "utilitytest.h"
#include "walktables.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>

using namespace walk;

namespace {

constexpr int longWait = patience::eventMs;

const Utility &table = utility(WALK_UTILITY);

// The translation tables' English texts: those shown in Chinese as something else, and those
// the tables keep as they are (units, model names).
struct Catalogue
{
    QSet<QString> translated;
    QSet<QString> kept;

    void add(const QString &source, const QString &chinese)
    {
        if (source.isEmpty() || chinese.isEmpty())
            return;
        (chinese == source ? kept : translated).insert(source);
    }
    bool english(const QString &text) const
    {
        return translated.contains(text) && !kept.contains(text);
    }
};

// A cell of a table row "| Context | Source | Chinese |": one blank either side belongs to the
// table; "\n", "\x7f" and U+2420 stand for a line feed, U+007F and a blank.
QString tableCell(QString cell)
{
    if (cell.startsWith(QLatin1Char(' ')))
        cell.remove(0, 1);
    if (cell.endsWith(QLatin1Char(' ')))
        cell.chop(1);
    return cell.replace(QStringLiteral("\\x7f"), QString(QChar(0x7F)))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QChar(0x2420), QLatin1Char(' '));
}

void readTables(const QString &directory, Catalogue *catalogue)
{
    const QDir dir(directory);
    for (const QString &name : dir.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            if (line.startsWith(QLatin1Char('#')) || line.count(QLatin1Char('|')) < 2)
                continue;
            if (line.startsWith(QLatin1Char('|')))
                line.remove(0, 1);
            if (line.endsWith(QLatin1Char('|')))
                line.chop(1);
            const QStringList cells = line.split(QLatin1Char('|'));
            if (cells.size() != 3 || cells.at(1).trimmed() == QLatin1String("Source") ||
                cells.at(1).startsWith(QStringLiteral("---")))
                continue;
            catalogue->add(tableCell(cells.at(1)), tableCell(cells.at(2)));
        }
    }
}

// The utility's .ts file: every message with a finished translation.
void readTs(const QString &path, Catalogue *catalogue)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            catalogue->add(source, xml.readElementText());
    }
}

const Catalogue &catalogue()
{
    static const Catalogue loaded = [] {
        Catalogue c;
        const QString dir = QStringLiteral(WALK_TRANSLATIONS);
        if (!dir.isEmpty()) {
            readTables(dir + QStringLiteral("/zh_CN"), &c);
            readTs(dir + QStringLiteral("/") + QStringLiteral(WALK_PROGRAM) +
                       QStringLiteral("_zh_CN.ts"),
                   &c);
        }
        return c;
    }();
    return loaded;
}

// The texts a user reads on the visible widgets under root (root included).
QList<QPair<const QWidget *, QString>> shownTexts(QWidget *root)
{
    QList<QPair<const QWidget *, QString>> texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        if (w->isWindow())
            texts.append({w, w->windowTitle()});
        if (auto *label = qobject_cast<QLabel *>(w))
            texts.append({w, label->text()});
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts.append({w, button->text()});
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts.append({w, group->title()});
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.append({w, combo->itemText(i)});
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts.append({w, tabs->tabText(i)});
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            // The menus' titles and their visible actions.
            QList<QAction *> actions = bar->actions();
            while (!actions.isEmpty()) {
                const QAction *action = actions.takeFirst();
                if (!action->isVisible())
                    continue;
                texts.append({w, action->text()});
                if (const QMenu *menu = action->menu())
                    actions += menu->actions();
            }
        } else if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                texts.append({w, header->model()
                                     ->headerData(i, header->orientation(), Qt::DisplayRole)
                                     .toString()});
        }
    }
    return texts;
}

// "name (class): text" for every shown text that is English in the catalogue.
QStringList englishTexts(QWidget *root)
{
    QStringList found;
    for (const auto &[widget, text] : shownTexts(root)) {
        if (catalogue().english(text))
            found << QStringLiteral("%1 (%2): %3")
                         .arg(widget->objectName(),
                              QLatin1String(widget->metaObject()->className()), text);
    }
    return found;
}

// Stand-ins the form binding made for widgets a form lacks, by name.
QStringList standIns(const QWidget *root)
{
    QStringList names;
    for (const QWidget *w :
         root->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^missing:"))))
        names << w->objectName();
    return names;
}

// What the walk saw of a modal dialog before closing it.
struct Modal
{
    QString className;
    QString title;
    QStringList missing; // widgets the form lacks
    QStringList english; // English texts shown while the interface is Chinese
};

// Closes every modal widget that comes up, after recording it.
class ModalWatch
{
public:
    explicit ModalWatch(std::function<bool()> chinese) : inChinese(std::move(chinese))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == handled)
                return;
            handled = modal;
            seen.append(inspect(modal));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer.start(20);
    }

    QList<Modal> seen;

private:
    Modal inspect(QWidget *modal) const
    {
        Modal m{QLatin1String(modal->metaObject()->className()),
                modal->windowTitle(),
                standIns(modal),
                {}};
        if (auto *dialog = qobject_cast<ConnectSetting *>(modal))
            m.missing += dialog->missingWidgets();
        if (inChinese())
            m.english = englishTexts(modal);
        return m;
    }

    std::function<bool()> inChinese;
    QTimer timer;
    QPointer<QWidget> handled;
};

} // namespace

class TestEveryAction : public UtilityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyPageKindBuilds();
    void walk_data();
    void walk();

private:
    void prepareProgramDirectory(const Meter &m);
    bool reachMeter(const QStringList &args);
    void waitForIdentification(const Meter &m, qsizetype requestsBefore);
    void openPage(const Action &action);
    void runDialog(const Action &action);
    void switchLanguageTwice();
    void expectNoEnglish(QWidget *root);
    bool chinese() const { return window && window->languageId() == chineseLanguageId; }

    static constexpr int chineseLanguageId = 25;
    QStringList meterArgs; // of the meter kept for the next row
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ModalWatch> watch;
};

void TestEveryAction::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
    if (!table.chinese.isEmpty())
        QVERIFY2(!catalogue().translated.isEmpty(), "no translation tables read");
}

void TestEveryAction::init()
{
    // Every warning fails the walk, but for the offscreen platform's own note that it cannot
    // pass a window's size limits on (a window system plugin can).
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!This plugin does not support propagateSizeHints\\(\\)$)")));
    QVERIFY(openProgramDirectory());
}

void TestEveryAction::cleanup()
{
    watch.reset();
    if (window)
        window->close();
    window.reset();
    // The meter stays for the next row of the same configuration.
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
    dir.reset();
}

void TestEveryAction::cleanupTestCase()
{
    closeRig();
}

// Every page the utility's table can build: none stands in for a missing page, and every form
// holds the widgets its page binds.
void TestEveryAction::everyPageKindBuilds()
{
    const ShellProfile profile = WALK_NAMESPACE::profile();
    QVERIFY(!profile.pages.isEmpty());
    for (auto it = profile.pages.cbegin(); it != profile.pages.cend(); ++it) {
        const std::unique_ptr<MeterPage> page(it.value()());
        // A page of its own, not the bare base that shows and reads nothing.
        QVERIFY2(page->metaObject() != &MeterPage::staticMetaObject,
                 qPrintable(QStringLiteral("page kind %1").arg(it.key())));
        QCOMPARE(page->missingWidgets(), QStringList());
        QCOMPARE(standIns(page.get()), QStringList());
    }
}

void TestEveryAction::prepareProgramDirectory(const Meter &m)
{
    // Qt's catalogues and the utility's own, as the program directory holds them.
    const QDir bin(qEnvironmentVariable("ORVEX_BIN_DIR"));
    for (const QString &name : bin.entryList({QStringLiteral("*_zh_CN.qm")}, QDir::Files))
        QVERIFY(QFile::copy(bin.filePath(name), dir->filePath(name)));
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TestLink"));
    // A model and a display other than the meter's, so their change shows identification.
    settings.setValue("DeviceType", m.startModel);
    if (m.display >= 0)
        settings.setValue("DeviceDisplay", 1 - m.display);
    settings.setValue("LanguageId", 31);   // English, whatever the machine's locale
    settings.setValue("QueryInterval", 0); // the walk waits on exchanges
}

// The meter of these arguments as COM1: the one of the last row if it fits.
bool TestEveryAction::reachMeter(const QStringList &args)
{
    if (!meter || args != meterArgs) {
        meter = std::make_unique<MeterSimProcess>();
        meterArgs.clear();
        if (!meter->start(args))
            return false;
        meterArgs = args;
    }
    const QString port = meter->linkPty(dir->path());
    if (port.isEmpty())
        return false;
    qputenv("RTULINK_COM1", QFile::encodeName(port));
    return true;
}

void TestEveryAction::waitForIdentification(const Meter &m, qsizetype requestsBefore)
{
    // The identification reads went out and something followed them.
    const QString last =
        m.display >= 0 ? QStringLiteral("01 03 F2 00 00 01") : QStringLiteral("01 03 F0 00 00 09");
    const auto answered = [&] {
        const QStringList sent = meter->requests().mid(requestsBefore);
        for (qsizetype i = 0; i + 1 < sent.size(); ++i)
            if (sent.at(i).startsWith(last))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(answered(), patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(deviceModel == m.model && modelIndex == m.index &&
                                 (m.display < 0 || displayModeFlag == m.display) &&
                                 (m.variant.isEmpty() || meterVariant == m.variant) &&
                                 window->pendingPageKind == 0,
                             patience::eventMs);
}

void TestEveryAction::expectNoEnglish(QWidget *root)
{
    if (!chinese())
        return;
    const QStringList english = englishTexts(root);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral("\n"))));
}

void TestEveryAction::openPage(const Action &action)
{
    const QPointer<MeterPage> before = window->shownPage();
    const qsizetype modals = watch->seen.size();
    window->findChild<QAction *>(QLatin1String(action.name))->trigger();
    QTRY_VERIFY2_WITH_TIMEOUT(window->shownPage() && window->shownPage() != before.data() &&
                                  window->pendingPageKind == 0,
                              action.name, patience::eventMs);
    MeterPage *page = window->shownPage();
    QVERIFY2(page->metaObject() != &MeterPage::staticMetaObject, action.name);
    QVERIFY(page->isVisible());
    QCOMPARE(page->missingWidgets(), QStringList());
    QCOMPARE(standIns(page), QStringList());
    // The page's reads handed out, then one exchange more (a page that does not poll hands
    // out the empty query), so its answers are decoded during the walk; in Chinese a polling
    // page is given more, so that the texts its answers bring are on screen too.
    QTRY_VERIFY2_WITH_TIMEOUT(oneShotQueries.isEmpty(), action.name, patience::eventMs);
    const qsizetype sent = meter->requests().size();
    const qsizetype more = chinese() ? 10 : 2;
    QTRY_VERIFY2_WITH_TIMEOUT(queryInFlight() == QLatin1String("00") ||
                                  meter->requests().size() >= sent + more,
                              action.name, patience::eventMs);
    QCOMPARE(window->shownPage(), page);
    QCOMPARE(watch->seen.size(), modals); // no box on the way
    expectNoEnglish(window.get());
}

void TestEveryAction::runDialog(const Action &action)
{
    const qsizetype modals = watch->seen.size();
    window->findChild<QAction *>(QLatin1String(action.name))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(watch->seen.size(), modals + 1, patience::eventMs);
    const Modal &seen = watch->seen.last();
    QCOMPARE(seen.className, QLatin1String(action.dialogClass));
    QCOMPARE(seen.missing, QStringList());
    QVERIFY2(seen.english.isEmpty(), qPrintable(seen.english.join(QStringLiteral("\n"))));
    QVERIFY(!QApplication::activeModalWidget());
}

// English rows: to Chinese and back, the shown page built anew each time.
void TestEveryAction::switchLanguageTwice()
{
    QAction *language = window->findChild<QAction *>(QStringLiteral("actionChangeLanguage"));
    for (const int id : {chineseLanguageId, 0}) {
        const QPointer<MeterPage> before = window->shownPage();
        language->trigger();
        QCOMPARE(window->languageId(), id);
        QTRY_VERIFY_WITH_TIMEOUT(window->shownPage() && window->shownPage() != before.data() &&
                                     window->pendingPageKind == 0,
                                 patience::eventMs);
    }
}

void TestEveryAction::walk_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inChinese");
    for (int i = 0; i < table.meters.size(); ++i) {
        const QString &tag = table.meters.at(i).tag;
        QTest::newRow(qPrintable(tag)) << i << false;
        if (table.chinese.contains(tag))
            QTest::newRow(qPrintable(tag + QStringLiteral(", Chinese"))) << i << true;
    }
}

void TestEveryAction::walk()
{
    QFETCH(int, row);
    QFETCH(bool, inChinese);
    const Meter &m = table.meters.at(row);
    prepareProgramDirectory(m);
    QVERIFY(reachMeter(m.args));
    const qsizetype requestsBefore = meter->requests().size();

    window = std::make_unique<MainWindow>();
    // Every action of the window is in the table.
    QStringList names;
    for (const QAction *a : window->findChildren<QAction *>(
             QRegularExpression(QStringLiteral("^action")), Qt::FindDirectChildrenOnly))
        names << a->objectName();
    QStringList known;
    for (const Action &a : table.actions)
        known << QLatin1String(a.name);
    names.sort();
    known.sort();
    QCOMPARE(names, known);

    watch = std::make_unique<ModalWatch>([this] { return chinese(); });
    window->show();
    // The connection dialog opens by itself; cancelled, it keeps the stored settings.
    QTRY_COMPARE_WITH_TIMEOUT(watch->seen.size(), 1, patience::eventMs);
    QCOMPARE(watch->seen.first().className, QStringLiteral("ConnectSetting"));
    QCOMPARE(watch->seen.first().missing, QStringList());

    QStringList hidden;
    QStringList expectedHidden;
    for (const Action &action : table.actions) {
        QAction *qaction = window->findChild<QAction *>(QLatin1String(action.name));
        QVERIFY(qaction);
        if (action.hiddenAt.contains(m.index))
            expectedHidden << QLatin1String(action.name);
        if (!qaction->isVisible()) {
            hidden << QLatin1String(action.name);
            continue;
        }
        switch (action.role) {
        case Role::Connect:
            QVERIFY(qaction->isEnabled());
            qaction->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
            waitForIdentification(m, requestsBefore);
            if (QTest::currentTestFailed())
                return;
            break;
        case Role::Language:
            if (inChinese) {
                qaction->trigger();
                QCOMPARE(window->languageId(), chineseLanguageId);
                QTRY_VERIFY_WITH_TIMEOUT(window->pendingPageKind == 0, patience::eventMs);
                expectNoEnglish(window.get());
            } else {
                switchLanguageTwice();
            }
            break;
        case Role::Page:
            openPage(action);
            break;
        case Role::Dialog:
            runDialog(action);
            break;
        case Role::Disconnect:
            QVERIFY(qaction->isEnabled());
            qaction->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
            QVERIFY(window->findChild<QAction *>(QStringLiteral("actionConnect"))->isEnabled());
            break;
        case Role::Exit:
            qaction->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), patience::eventMs);
            break;
        }
        if (QTest::currentTestFailed())
            return;
    }
    // Hidden actions were left alone; they are the ones the window hides for this model.
    QCOMPARE(hidden, expectedHidden);
}

QTEST_MAIN(TestEveryAction)
#include "tst_everyaction.moc"
