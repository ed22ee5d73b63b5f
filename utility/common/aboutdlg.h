// The About box: logo, the utility's version and a link; each utility passes its own texts.
// Its form is the same in every utility (common/forms).
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class AboutDlg;
}

struct AboutInfo
{
    QString version;     // not translated, e.g. "1.5 (20160301)"
    QString linkChinese; // web address shown when the interface language is Chinese
    QString linkOther;   // web address for every other language; empty: no link
    QString legalLine;   // translated in the "AboutDlg" context; empty: no such line
};

class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    // languageId: the main window's interface language (25 = Chinese).
    explicit AboutDlg(const AboutInfo &info, int languageId, QWidget *parent = nullptr);
    ~AboutDlg() override;

private slots:
    void on_okButton_clicked();

private:
    std::unique_ptr<Ui::AboutDlg> ui;
};
