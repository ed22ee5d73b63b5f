/*
 * Shows the meter's real-time values. Two polled reads alternate: a 36-word integer block at
 * 0x1047, whose values are scaled by exponent words inside the block, and a 34-word float block at
 * 0x1200. A one-shot read of register 0x0211 gives the wiring method. Answers are matched by exact
 * start and count: the blocks go through a RegisterDecoder built from rows, and the wiring method
 * shows or hides groups of captions and value labels, also by model.
 */
#include "realtimemeter.h"

#include "comm.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"
#include "ui_realtimemeter.h"

#include <QLabel>

namespace {

// These counts appear in hex in the polling queries: 36 is 0x24 and 34 is 0x22. Both places must
// agree, or the answers stop matching in handleF03Response.
constexpr quint16 integerStart = 0x1047;
constexpr quint16 integerCount = 36;
constexpr quint16 floatStart = 0x1200;
constexpr quint16 floatCount = 34;
constexpr quint16 wiringRegister = 0x0211;

constexpr auto W = RegisterType::Word;
constexpr auto SW = RegisterType::SWord;
constexpr auto F = RegisterType::Float;
constexpr double k = 1000; // W, var, VA to kW, kvar, kVA

// A value of the 0x1047 block: v x 10^E, E at word exponent of the block.
constexpr DecoderRow scaled(quint16 offset, RegisterType type, double divisor, int decimals,
                            const char *unit, const char *widget, int exponent)
{
    return {integerStart, offset, type, divisor, decimals, unit, widget, nullptr, 0, exponent};
}

// These are the positions of the exponent words in the 0x1047 block, each after its group.
// Currents at 0 to 3 use word 4, voltages at 5 to 12 use word 13, and frequency uses word 15. The
// four-word groups of power, apparent power, reactive power and power factor use words 20, 25, 30
// and 35, the last of the 36.
constexpr int EI = 4, EU = 13, EF = 15, EP = 20, ES = 25, EQ = 30, EPF = 35;
constexpr int byE = kByExponent;

// Power rows divide by k and show three decimals: a raw 1234 with exponent 0 is 1234 W, shown as
// 1.234 kW. The float rows take two words each at offsets 0 to 32, which is why the float block
// has 34 words.
const DecoderRow rows[] = {
    scaled(0, W, 1.0, byE, " A", "IAverageLabel", EI),
    scaled(1, W, 1.0, byE, " A", "I1Label", EI),
    scaled(2, W, 1.0, byE, " A", "I2Label", EI),
    scaled(3, W, 1.0, byE, " A", "I3Label", EI),
    scaled(5, W, 1.0, byE, " V", "VoltsLNAverageLabel", EU),
    scaled(6, W, 1.0, byE, " V", "Volts1NLabel", EU),
    scaled(7, W, 1.0, byE, " V", "Volts2NLabel", EU),
    scaled(8, W, 1.0, byE, " V", "Volts3NLabel", EU),
    scaled(9, W, 1.0, byE, " V", "VoltsLLAverageLabel", EU),
    scaled(10, W, 1.0, byE, " V", "Volts12Label", EU),
    scaled(11, W, 1.0, byE, " V", "Volts23Label", EU),
    scaled(12, W, 1.0, byE, " V", "Volts31Label", EU),
    scaled(14, W, 1.0, byE, " Hz", "frequencyLabel", EF),
    scaled(16, SW, k, 3, " kW", "WattTotalLabel", EP),
    scaled(17, SW, k, 3, " kW", "Watt1Label", EP),
    scaled(18, SW, k, 3, " kW", "Watt2Label", EP),
    scaled(19, SW, k, 3, " kW", "Watt3Label", EP),
    scaled(21, SW, k, 3, " kVA", "VATotalLabel", ES),
    scaled(22, SW, k, 3, " kVA", "VA1Label", ES),
    scaled(23, SW, k, 3, " kVA", "VA2Label", ES),
    scaled(24, SW, k, 3, " kVA", "VA3Label", ES),
    scaled(26, SW, k, 3, " kvar", "VARTotalLabel", EQ),
    scaled(27, SW, k, 3, " kvar", "VAR1Label", EQ),
    scaled(28, SW, k, 3, " kvar", "VAR2Label", EQ),
    scaled(29, SW, k, 3, " kvar", "VAR3Label", EQ),
    scaled(31, SW, 1.0, byE, "", "PwrFTotalLabel", EPF),
    scaled(32, SW, 1.0, byE, "", "PwrF1Label", EPF),
    scaled(33, SW, 1.0, byE, "", "PwrF2Label", EPF),
    scaled(34, SW, 1.0, byE, "", "PwrF3Label", EPF),
    {floatStart, 0, F, 1.0, 3, " A", "rmsInLabel"},
    {floatStart, 2, F, 1.0, 3, " V", "rmsUnLabel"},
    {floatStart, 4, F, 1.0, 1, " \xB0 C", "rmsTempLabel"}, // units are Latin-1
    {floatStart, 6, RegisterType::Custom, 1.0, 0, "", "loadTypeLabel", &loadTypeText, 2},
    {floatStart, 8, F, k, 3, " kW", "dmdWattTLabel"},
    {floatStart, 10, F, k, 3, " kvar", "dmdVARTLabel"},
    {floatStart, 12, F, k, 3, " kVA", "dmdVATLabel"},
    {floatStart, 14, F, 1.0, 3, " A", "dmdI1Label"},
    {floatStart, 16, F, 1.0, 3, " A", "dmdI2Label"},
    {floatStart, 18, F, 1.0, 3, " A", "dmdI3Label"},
    {floatStart, 20, F, k, 3, " kW", "prePDemandLabel"},
    {floatStart, 22, F, k, 3, " kvar", "preQDemandLabel"},
    {floatStart, 24, F, k, 3, " kVA", "preSDemandLabel"},
    {floatStart, 26, F, 1.0, 3, " A", "preIADemandLabel"},
    {floatStart, 28, F, 1.0, 3, " A", "preIBDemandLabel"},
    {floatStart, 30, F, 1.0, 3, " A", "preICDemandLabel"},
    {floatStart, 32, F, 1.0, 3, " A", "rmsIrLabel"},
};

// Groups of values shown or hidden together by the wiring method w (0 3LN, 1 2LL, 2 1LL,
// 3 1LN; larger values as 3). Each caption's value label is the caption's name + "Label".
struct WiringGroup
{
    bool (*visible)(unsigned w);
    bool largeModelsOnly; // shown only on the Orvex 7204 and 7205
    std::vector<const char *> captions;
};

// With 2LL (w = 1), only the w <= 2 and w <= 1 groups pass, so Volts12, Volts23, Volts31,
// VoltsLLAverage, IAverage, I2 and I3 stay and the other four groups are hidden. A large w such as
// 7 passes only the two w != 1 groups, just as 3 does.
const WiringGroup wiringGroups[] = {
    {[](unsigned w) { return w == 0 || w == 2; },
     false,
     {"Volts2N", "VoltsLNAverage", "Watt1", "Watt2", "VA1", "VA2", "VAR1", "VAR2", "PwrF1", "PwrF2",
      "dmdI1", "dmdI2", "preIADemand", "preIBDemand"}},
    {[](unsigned w) { return w == 0; },
     false,
     {"Volts3N", "Watt3", "VA3", "VAR3", "PwrF3", "dmdI3", "preICDemand"}},
    {[](unsigned w) { return w <= 2; }, false, {"Volts12", "IAverage", "I2"}},
    {[](unsigned w) { return w <= 1; }, false, {"Volts23", "Volts31", "VoltsLLAverage", "I3"}},
    {[](unsigned w) { return w != 1; }, false, {"Volts1N", "rmsIn"}},
    {[](unsigned w) { return w != 1; }, true, {"rmsIr"}},
};

// True for model indexes 4 and 5, the Orvex 7204 and 7205.
bool largeModel()
{
    return modelIndex > 3;
}

} // namespace

RealTimeMeter::RealTimeMeter(QWidget *parent)
    : MeterPage(parent), ui(std::make_unique<Ui::RealTimeMeter>())
{
    ui->setupUi(this);
    FormBinding binding(this);
    decoder = RegisterDecoder(binding, rows);
    // Each caption adds two widgets, the caption and its value label, so groupWidgets[i] belongs
    // to wiringGroups[i]; applyWiringMethod relies on that index match.
    for (const WiringGroup &group : wiringGroups) {
        std::vector<QWidget *> widgets;
        for (const char *caption : group.captions) {
            widgets.push_back(binding.get<QLabel>(caption));
            widgets.push_back(binding.get<QLabel>(QByteArray(caption).append("Label").constData()));
        }
        groupWidgets.push_back(std::move(widgets));
    }
    recordBinding(binding);
    updateFieldVisibility();
    if (mainWindow)
        mainWindow->updatePageLabel();
}

RealTimeMeter::~RealTimeMeter() = default;

std::span<const DecoderRow> RealTimeMeter::decoderRows()
{
    return rows;
}

void RealTimeMeter::updateFieldVisibility()
{
    // rmsIr is set here by model alone. Its wiring group also requires a large model, so both
    // paths agree on the model.
    ui->rmsIr->setVisible(largeModel());
    ui->rmsIrLabel->setVisible(largeModel());
}

void RealTimeMeter::sendInitialQuery()
{
    // Reads one word at 0x0211, the wiring method, after the address field.
    oneShotQueries.append(addressField() + QStringLiteral(",03,02,11,00,01"));
}

void RealTimeMeter::setPollingQuery()
{
    // Steps cycle 0, 1, 0: step 0 sets the integer block read, step 1 the float block, and a step
    // above 1 wraps to 0 before use.
    if (pollingStep > 1)
        pollingStep = 0;
    if (pollingStep == 0)
        pollingQuery = addressField() + QStringLiteral(",03,10,47,00,24");
    else if (pollingStep == 1)
        pollingQuery = addressField() + QStringLiteral(",03,12,00,00,22");
    ++pollingStep;
}

void RealTimeMeter::applyWiringMethod(quint16 method)
{
    for (size_t i = 0; i < std::size(wiringGroups); ++i) {
        const WiringGroup &group = wiringGroups[i];
        const bool shown = group.visible(method) && (!group.largeModelsOnly || largeModel());
        for (QWidget *widget : groupWidgets[i])
            widget->setVisible(shown);
    }
}

void RealTimeMeter::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    if (!words)
        return;
    // Only answers with an exact start and count are handled; any other answer is ignored.
    if (start == wiringRegister && count == 1) {
        applyWiringMethod(words[0]);
        return;
    }
    if (start == integerStart && count == integerCount) {
        decoder.decode(start, words, count);
        return;
    }
    // The floats need the library's joining function.
    if (start == floatStart && count == floatCount && rtulinkApi())
        decoder.decode(start, words, count);
}
