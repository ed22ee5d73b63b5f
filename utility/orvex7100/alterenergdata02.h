// Presets the active-energy totals that the basic model's real-time page shows: three values
// for meters with a Chinese display, four for an English display, one write each.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class RealTimeMeter02;

namespace Ui {
class AlterEnergData02;
}

class AlterEnergData02 : public QDialog
{
    Q_OBJECT
public:
    explicit AlterEnergData02(RealTimeMeter02 *page);
    ~AlterEnergData02() override;

    void updateFieldVisibility();
    void setRangeToolTips();
    // value: an entry scaled to register units and rounded.
    bool isUnsignedOutOfRange(double value) const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    struct Entry
    {
        QLineEdit *edit;
        const char *header; // function 10 to the value's register pair
        bool isSigned;
    };
    QList<Entry> shownEntries() const;
    qint64 signedLimit() const;
    qint64 unsignedLimit() const;

    std::unique_ptr<Ui::AlterEnergData02> ui;
    RealTimeMeter02 *page;
};
