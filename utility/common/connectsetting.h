// The connection settings dialog: serial port, baud rate, parity with stop bits, scan interval,
// device address, meter model and (where the utility has it) the meter's display language.
// One class serves every utility; what differs between them (the form, the models, the widget
// names that differ) comes in ConnectSettingOptions.
#pragma once

#include "comm.h"
#include "formbinding.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;

struct ConnectSettingOptions
{
    FormSetup<QDialog> form = nullptr; // the utility's form (setUpForm<Ui::ConnectSetting>)
    QStringList models;                // model texts in list order; the first is the default
    // Object name of the display-language combo box; empty: the utility has no display row
    // (no key, no applyDisplayMode).
    QByteArray displayComboBox;
    QByteArray helpButton = "comPortHelpButton";
    bool validateScanInterval = true;
    QString modelKey = QStringLiteral("TestLink/DeviceType");
    QString displayKey = QStringLiteral("TestLink/DeviceDisplay");

    bool hasDisplay() const { return !displayComboBox.isEmpty(); }
};

// The library's parity and stop-bits codes (parity 0 none, 1 odd, 2 even; stop bits 0 one,
// 2 two) behind one item of the parity box.
struct SerialFraming
{
    quint32 parity = 0;
    quint32 stopBits = 0;
    bool operator==(const SerialFraming &) const = default;
};

// Codes of the parity item at index; none for an index outside the four items.
std::optional<SerialFraming> framingOfParityItem(int index);
// The item showing the library's codes; a pair the box cannot show selects the first item.
int parityItemOfFraming(quint32 parity, quint32 stopBits);
// The line settings of a baud rate and a parity item; an index outside the items leaves parity
// and stop bits as they are.
PortSettings lineOfItems(quint32 baud, int parityIndex);

class ConnectSetting : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectSetting(const ConnectSettingOptions &options, QWidget *parent = nullptr);
    ~ConnectSetting() override;

    // The help box text (the tooltip has its own wording in the form).
    static QString comPortHelpText();

    // Names of widgets the form lacks (empty for a sound form).
    const QStringList &missingWidgets() const { return missing; }

    // Bound to the buttons at construction (the help button's name differs between forms).
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_comPortHelpButton_clicked();

private:
    void loadCurrentSettings();
    int scanInterval() const;
    QString selectedModel() const;

    std::unique_ptr<FormHolder> form;
    ConnectSettingOptions options;
    QStringList missing;
    QComboBox *comPortComboBox = nullptr;
    QComboBox *baudRateComboBox = nullptr;
    QComboBox *parityComboBox = nullptr;
    QLineEdit *scanIntervalEdit = nullptr;
    QSpinBox *deviceAddressSpinBox = nullptr;
    QComboBox *devicetypeComboBox = nullptr;
    QComboBox *displayComboBox = nullptr; // null without a display row
};
