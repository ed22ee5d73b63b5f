/*
 * Builds the connection settings dialog for whichever utility passes its options, fills it from
 * the library object's current port settings and the stored model and display choice, and on OK
 * writes the choices back. The free functions translate between the parity box's four items and
 * the library's parity and stop-bit codes: loading goes through parityItemOfFraming, applying
 * through lineOfItems and putLineInForce. OK applies port, line, interval and address to the
 * library object and the shared globals, stores model and display in the settings file, tells the
 * main window, and connects when not yet connected.
 */
#include "connectsetting.h"

#include "comm.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "settingsfile.h"
#include "shellwindow.h"
#include "storedconnection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>
#include <array>

namespace {

using ConnectionRange::maxScanInterval;
using ConnectionRange::portCount;

// Parity box items in order: "Even", "Odd", "None 2", "None 1".
constexpr std::array<SerialFraming, 4> parityItems{{{2, 0}, {1, 0}, {0, 2}, {0, 0}}};

// A "Group/Key" setting of "Appconfig.user", written through the main window, which reports a
// failure.
void storeSetting(const QString &groupAndKey, const QVariant &value)
{
    // Splits at the first slash: "TestLink/DeviceType" gives group "TestLink" and key
    // "DeviceType"; a text without a slash becomes the group with an empty key.
    const QString group = groupAndKey.section(QLatin1Char('/'), 0, 0);
    const QString key = groupAndKey.section(QLatin1Char('/'), 1);
    const SettingValues values = {{key, value}};
    // With a main window up the write goes through it so a failure is reported; otherwise the file
    // is written directly.
    if (mainWindow)
        mainWindow->storeAppConfig(group, values);
    else
        SettingsFile::writeGroup(appConfigPath(), group, values);
}

} // namespace

std::optional<SerialFraming> framingOfParityItem(int index)
{
    // Any index outside the four items, including -1 from a box with nothing selected, gives no
    // framing.
    if (index < 0 || index >= int(parityItems.size()))
        return std::nullopt;
    return parityItems[index];
}

PortSettings lineOfItems(quint32 baud, int parityIndex)
{
    // Parity and stop bits keep their -1 defaults unless the index names an item.
    PortSettings line{baud};
    if (const auto framing = framingOfParityItem(parityIndex)) {
        line.parity = int(framing->parity);
        line.stopBits = int(framing->stopBits);
    }
    return line;
}

int parityItemOfFraming(quint32 parity, quint32 stopBits)
{
    // Parity 0 with stop bits 2 matches the third item and gives index 2; a pair such as parity 1
    // with stop bits 2 matches none and gives 0, "Even".
    const auto found =
        std::find(parityItems.begin(), parityItems.end(), SerialFraming{parity, stopBits});
    return found == parityItems.end() ? 0 : int(found - parityItems.begin());
}

ConnectSetting::ConnectSetting(const ConnectSettingOptions &options, QWidget *parent)
    : QDialog(parent), options(options)
{
    // The form has to exist before FormBinding looks the widgets up by name.
    if (options.form)
        form = options.form(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FormBinding binding(this);
    comPortComboBox = binding.get<QComboBox>("comPortComboBox");
    baudRateComboBox = binding.get<QComboBox>("baudRateComboBox");
    parityComboBox = binding.get<QComboBox>("parityComboBox");
    scanIntervalEdit = binding.get<QLineEdit>("scanIntervalEdit");
    deviceAddressSpinBox = binding.get<QSpinBox>("deviceAddressSpinBox");
    devicetypeComboBox = binding.get<QComboBox>("devicetypeComboBox");
    if (options.hasDisplay())
        displayComboBox = binding.get<QComboBox>(options.displayComboBox);
    connect(binding.get<QPushButton>("okButton"), &QPushButton::clicked, this,
            &ConnectSetting::on_okButton_clicked);
    connect(binding.get<QPushButton>("cancelButton"), &QPushButton::clicked, this,
            &ConnectSetting::on_cancelButton_clicked);
    connect(binding.get<QPushButton>(options.helpButton), &QPushButton::clicked, this,
            &ConnectSetting::on_comPortHelpButton_clicked);
    // Names the binding could not find are kept for missingWidgets.
    missing = binding.missing();

    if (options.validateScanInterval)
        scanIntervalEdit->setValidator(new QIntValidator(0, maxScanInterval, this));
    // Item index n is COM(n+1); on_okButton_clicked relies on this when it hands index + 1 to
    // SetPortNum.
    for (int port = 1; port <= portCount; ++port)
        comPortComboBox->addItem(QStringLiteral("COM%1").arg(port));

    // The item data keeps the model text itself, which is what the settings file and
    // deviceModel hold.
    devicetypeComboBox->clear();
    // The translation is looked up in the ConnectSetting context with the model text itself as
    // source.
    for (const QString &model : std::as_const(options.models))
        devicetypeComboBox->addItem(
            QCoreApplication::translate("ConnectSetting", model.toUtf8().constData()), model);

    // While connected the port, the model and the display language stay as they are.
    comPortComboBox->setEnabled(!portConnected);
    devicetypeComboBox->setEnabled(!portConnected);
    if (displayComboBox)
        displayComboBox->setEnabled(!portConnected);

    // Runs last, once every combo box is filled, so its findText and findData lookups can match.
    loadCurrentSettings();
}

ConnectSetting::~ConnectSetting() = default;

QString ConnectSetting::comPortHelpText()
{
    return tr("How to find communication port (comm. port):\n"
              "Right click on \"Computer\",then click \"Properties\" menu.\n"
              "In the pop up window, click on \"Device Manager\" on the left navigation panel.\n"
              "In the Device Manager window, double click one \"Ports (COM & LPT)\"from the "
              "dropdown list.\n"
              "Find the \"USB Serial Port (COMx)\". x is the port number, i.e.COM4.\n"
              "\x7f"
              "Please select corresponding Comm. Port here.");
}

void ConnectSetting::loadCurrentSettings()
{
    const RtulinkApi *api = rtulinkApi();
    if (!api)
        return;

    // A port number not in COM1 to COMportCount is not found, findText gives -1 and no port is
    // selected, which OK then refuses.
    const QString port = QStringLiteral("COM%1").arg(api->GetPortNum(rtulinkHandle));
    comPortComboBox->setCurrentIndex(comPortComboBox->findText(port));
    const int baud = baudRateComboBox->findText(QString::number(api->GetBaudrate(rtulinkHandle)));
    // An unlisted baud rate selects the first item rather than none.
    baudRateComboBox->setCurrentIndex(std::max(baud, 0));
    scanIntervalEdit->setText(QString::number(api->GetQueryInterval(rtulinkHandle)));
    deviceAddressSpinBox->setValue(deviceAddress);
    const quint32 stopBits = api->GetStopBits(rtulinkHandle);
    parityComboBox->setCurrentIndex(parityItemOfFraming(api->GetParity(rtulinkHandle), stopBits));

    // Model and display come from the settings file, not the library object; a stored model that
    // is not in options.models, or none at all, becomes the first listed model.
    const QSettings settings(appConfigPath(), QSettings::IniFormat);
    const QString defaultModel = options.models.value(0);
    QString model = settings.value(options.modelKey, defaultModel).toString();
    if (!options.models.contains(model))
        model = defaultModel;
    devicetypeComboBox->setCurrentIndex(devicetypeComboBox->findData(model));
    if (displayComboBox) {
        const int display = settings.value(options.displayKey, 0).toInt();
        const bool listed = display >= 0 && display < displayComboBox->count();
        // A stored display index outside the box's items leaves no item selected (-1).
        displayComboBox->setCurrentIndex(listed ? display : -1);
    }
}

int ConnectSetting::scanInterval() const
{
    // An empty or unreadable text is 0; typing can leave a number past the range.
    return std::clamp(scanIntervalEdit->text().toInt(), 0, maxScanInterval);
}

QString ConnectSetting::selectedModel() const
{
    return devicetypeComboBox->currentData().toString();
}

void ConnectSetting::on_okButton_clicked()
{
    // Without a library object nothing is applied or stored, yet the window is still told the
    // current model and the dialog still accepts.
    if (const RtulinkApi *api = rtulinkApi()) {
        // A stored port outside the list leaves none selected: ask for one, apply nothing.
        if (comPortComboBox->currentIndex() < 0) {
            QMessageBox::information(nullptr, tr("Error"), tr("Please select a Com Port!"),
                                     QMessageBox::Ok);
            comPortComboBox->setFocus();
            return;
        }
        // Index 0 is COM1, so the port number is the index plus one.
        api->SetPortNum(rtulinkHandle, quint16(comPortComboBox->currentIndex() + 1));
        // The baud text is parsed as a number and the parity index picks parity and stop bits
        // through lineOfItems.
        putLineInForce(lineOfItems(quint32(baudRateComboBox->currentText().toInt()),
                                   parityComboBox->currentIndex()));
        api->SetQueryInterval(rtulinkHandle, scanInterval());

        // Counters of another meter mean nothing for the new one.
        if (deviceAddressSpinBox->value() != deviceAddress) {
            // Both counters restart only when the address really changes; an unchanged address
            // keeps the statistics.
            responseErrorCount = 0;
            txFrameCount = 0;
            deviceAddress = deviceAddressSpinBox->value();
        }
        // While connected the list is locked; a model it cannot show (identified from the
        // meter, e.g. "Orvex 5104") stays rather than turning into the list's first item.
        if (devicetypeComboBox->isEnabled() || deviceModel.isEmpty() ||
            options.models.contains(deviceModel))
            deviceModel = selectedModel();
        if (displayComboBox)
            displayModeFlag = displayComboBox->currentIndex();

        // What is stored is deviceModel as decided above, which may be the identified model kept
        // rather than the box's choice.
        storeSetting(options.modelKey, deviceModel);
        if (displayComboBox)
            storeSetting(options.displayKey, displayModeFlag);
    }

    if (mainWindow) {
        mainWindow->applyDeviceModel(deviceModel);
        if (displayComboBox)
            mainWindow->applyDisplayMode(displayModeFlag);
    }
    // The dialog is accepted before the connect action, so the settings are all applied by the
    // time it runs.
    accept();
    if (!portConnected && mainWindow)
        mainWindow->on_actionConnect_triggered();
}

void ConnectSetting::on_cancelButton_clicked()
{
    // Nothing chosen in the dialog is applied.
    close();
}

void ConnectSetting::on_comPortHelpButton_clicked()
{
    QMessageBox::information(nullptr, tr("Help - Com Port"), comPortHelpText(), QMessageBox::Ok);
}
