// The Orvex 5100 utility's main window: its form, its page choice by model and display mode.
#pragma once

#include "pagetable.h"
#include "shellwindow.h"

#include <memory>

namespace Ui {
class MainWindow;
}

class MainWindow : public ShellWindow
{
    Q_OBJECT
public:
    // The profile is the utility's tables; a test may hand in one with its own page factories.
    explicit MainWindow(ShellProfile profile = Orvex5100::profile(), QWidget *parent = nullptr);
    ~MainWindow() override;

    void applyDeviceModel(const QString &modelText) override;
    void applyDisplayMode(int flag) override;

    Ui::MainWindow *form() const { return ui.get(); }

public slots:
    void on_actionRealTimeMetering_triggered();
    void on_actionEnergy_triggered();
    void on_actionDemand_triggered();
    void on_actionEventLog_triggered();
    void on_actionDeviceInformation_triggered();
    void on_actionGeneralSettings_triggered();
    void on_actionDaylightSTSettings_triggered();
    void on_actionTOUSettings_triggered();
    void on_actionChangeLanguage_triggered();

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::MainWindow> ui;
};
