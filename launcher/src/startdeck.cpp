#include "startdeck.h"

#include "launchconfig.h"
#include "programdir.h"
#include "storedconfig.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTextEdit>

#include <algorithm>

namespace {

const QString textSeparator = QStringLiteral(", ");
// Commas in a command line are usually part of an argument, so they are joined back as is.
const QString commandSeparator = QStringLiteral(",");

QString entryKey(const char *name, const QString &n)
{
    return QStringLiteral("App.Params/") + QLatin1String(name) + n;
}

} // namespace

Startdeck::Startdeck(const QString &programDir, QLocale::Language language, QWidget *parent)
    : QWidget(parent), programDir_(programDir), language_(language)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const QString path = launchconfig::filePath(programDir_);
    if (!QFileInfo::exists(path)) {
        buildHelp();
        return;
    }
    // Values in the system's code page are read as such, the Chinese title above all.
    const storedconfig::Reader config(path, language_);
    const QSettings &settings = config.settings();
    const QString titleKey = language == QLocale::Chinese
                                 ? QStringLiteral("App.Resources/WindowTitle.zh_CN")
                                 : QStringLiteral("App.Resources/WindowTitle");
    setWindowTitle(launchconfig::text(settings, titleKey, textSeparator));
    buildButtons(settings);
}

void Startdeck::buildButtons(const QSettings &settings)
{
    const int count = launchconfig::entryCount(settings);
    // Without entries no layout is installed: the window stays empty and free to resize.
    if (count == 0)
        return;
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    const int columns = launchconfig::columns(settings);
    // Bounded so a stray value cannot ask for a window larger than any screen.
    const int imageSize =
        std::clamp(settings.value(QStringLiteral("App/ImageSize"), 48).toInt(), 0, 1024);
    const QString lastSelected = lastSelectedEntry(settings);

    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i + 1);
        auto *button = new QCommandLinkButton;
        button->setObjectName(QStringLiteral("commandButton") + n);
        button->setAccessibleDescription(n);
        button->setText(launchconfig::text(settings, entryKey("Label", n), textSeparator));
        button->setToolTip(launchconfig::text(settings, entryKey("ToolTip", n), textSeparator));
        const QString image = launchconfig::text(settings, entryKey("Image", n), textSeparator);
        // Always replaced, so an entry without an image shows no picture rather than the
        // button's stock arrow.
        button->setIcon(image.isEmpty() ? QIcon()
                                        : QIcon(launchconfig::iconPath(programDir_, image)));
        button->setIconSize(QSize(imageSize, imageSize));

        grid->addWidget(button, i / columns, i % columns);
        connect(button, &QCommandLinkButton::clicked, this, &Startdeck::open);

        // A text comparison on purpose: a stored "01" names no entry.
        if (lastSelected == n)
            button->setFocus(Qt::OtherFocusReason);
    }
}

QString Startdeck::choiceFilePath() const
{
    return changeableFilePath(programDir_, QLatin1String(launchconfig::fileName));
}

QString Startdeck::lastSelectedEntry(const QSettings &settings) const
{
    const QString key = QStringLiteral("App/LastSelectedApp");
    const QString beside = settings.value(key, QStringLiteral("1")).toString();
    const QString path = choiceFilePath();
    if (path == launchconfig::filePath(programDir_))
        return beside;
    // The entries stay those beside the program; only the choice is the user's own.
    const storedconfig::Reader own(path, language_);
    return own.settings().value(key, beside).toString();
}

void Startdeck::buildHelp()
{
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto *help = new QTextEdit;
    help->setPlainText(launchconfig::helpText());
    help->setReadOnly(true);
    grid->addWidget(help, 0, 0);
}

void Startdeck::open()
{
    const auto *button = qobject_cast<const QWidget *>(sender());
    if (!button)
        return;
    const QString n = button->accessibleDescription();

    const QString path = launchconfig::filePath(programDir_);
    const storedconfig::Reader config(path, language_);
    const QSettings &settings = config.settings();
    const launchconfig::Command command = launchconfig::resolveCommand(
        programDir_, launchconfig::text(settings, entryKey("Open", n), commandSeparator));
    QString problem = command.problem;
    // Detached: the program outlives the launcher and shares none of its pipes.
    if (problem.isEmpty() && !QProcess::startDetached(command.program, command.arguments)) {
        problem = tr("the program \"%1\" could not be started.")
                      .arg(QDir::toNativeSeparators(command.program));
    }
    if (!problem.isEmpty()) {
        reportStartFailure(n, launchconfig::text(settings, entryKey("Label", n), textSeparator),
                           problem);
        return;
    }

    // Only that key's bytes change, written through a temporary file; the program runs either
    // way, so the window still closes.
    const QString choicePath = choiceFilePath();
    if (QString reason; !storedconfig::recordLastSelected(choicePath, n, language_, &reason))
        qWarning("Startdeck: could not record the choice in %s: %s", qPrintable(choicePath),
                 qPrintable(reason));
    close();
}

void Startdeck::reportStartFailure(const QString &n, const QString &label, const QString &problem)
{
    const QString name =
        label.isEmpty() ? tr("entry %1").arg(n) : tr("\"%1\" (entry %2)").arg(label, n);
    QMessageBox::warning(this, tr("Startdeck"), tr("Cannot start %1: %2").arg(name, problem));
}
