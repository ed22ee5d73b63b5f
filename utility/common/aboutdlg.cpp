/*
 * Fills the About dialog from the AboutInfo the caller passes: the version label, a clickable link
 * chosen by the interface language, and the translated legal line. The link and legal labels are
 * hidden when their text is empty.
 */
#include "aboutdlg.h"
#include "ui_aboutdlg.h"

namespace {

// The language id that the settings file stores for Chinese.
constexpr int chineseLanguageId = 25;

QString linkText(const QString &address)
{
    // The address fills both the href and the visible text, escaped so that quotes or angle
    // brackets in it cannot break the markup.
    return QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped());
}

} // namespace

AboutDlg::AboutDlg(const AboutInfo &info, int languageId, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutDlg>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->versionLabel->setText(tr("Version ") + info.version);
    const QString &address = languageId == chineseLanguageId ? info.linkChinese : info.linkOther;
    ui->linkLabel->setText(address.isEmpty() ? QString() : linkText(address));
    ui->linkLabel->setOpenExternalLinks(true);
    ui->linkLabel->setVisible(!address.isEmpty());
    ui->copyrightLabel->setText(
        QCoreApplication::translate("AboutDlg", info.legalLine.toUtf8().constData()));
    ui->copyrightLabel->setVisible(!info.legalLine.isEmpty());
}

AboutDlg::~AboutDlg() = default;

void AboutDlg::on_okButton_clicked()
{
    accept();
}
