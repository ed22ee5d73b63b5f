/*
 * Runs a general settings page from its layout tables. bindForm() looks every widget up once;
 * after that, block reads decode into the widgets, and an update encodes the widgets back into a
 * block image. Each connection reads the whole block and the seal status once, while the
 * permission register is polled. The update button stays disabled until the block and the seal
 * status are in and ownReadsIn() holds. An update asks the user to confirm, builds the image
 * around the dialogs, and passes the writes to queueAddressedUpdate() with the address write
 * first.
 */
#include "generalsettingspage.h"

#include "addressedupdate.h"
#include "changepassword.h"
#include "comm.h"
#include "connectsetting.h"
#include "inputpassword.h"
#include "rtulinkbinding.h"
#include "settingsfile.h"
#include "writereport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace {

// Seal-status value that means sealed; any other value counts as unsealed.
constexpr quint16 sealedValue = 10;
// Permission levels up to 2 count as high authority; 3 and above are low.
constexpr int highestHighLevel = 2;
constexpr quint16 factorRegister = 0xF120;
// The password goes to the two words after the permission register; an F10 acknowledgement of
// exactly that range brings up the password message.
constexpr int passwordWords = 2;
// The exception code that brings up the over-limit message.
constexpr int overLimit = 4;
// Messages about responses open through a single-shot timer 10 ms later, after the response
// handler has returned.
constexpr int messageDelayMs = 10;
// The demand-mode combo index that enables the sub-interval widget.
constexpr int rollingWindow = 2;
// Combi packs one combo into each two bits: combo i sits at bits 2i and 2i+1, so index 2 on combo
// 1 gives 0x0008.
constexpr int fieldBits = 2;
constexpr quint16 fieldMask = 0x3;

// Layout tables mark their texts in this context, so every table text is translated through here.
QString pageText(const char *text)
{
    return QCoreApplication::translate("GeneralSettingsPage", text);
}

bool isHF()
{
    return meterVariant == QLatin1String("HF");
}

bool shown(const VisibilityRule &rule)
{
    // The display flag, variant, firmware version and model index are read at each call; widgets
    // set by updateFieldVisibility() reflect them only as of that call.
    const bool chinese = displayModeFlag != 0;
    switch (rule.when) {
    case ShownWhen::ChineseDisplay:
        return chinese;
    case ShownWhen::EnglishDisplay:
        return !chinese;
    case ShownWhen::LineSide:
        return chinese && !isHF();
    case ShownWhen::VariantHF:
        return isHF();
    case ShownWhen::SealComponent:
        // Plain text comparison: "2.10" passes, while "10.0" sorts below "2.01" and fails.
        return isHF() && firmwareVersion.compare(QLatin1String("2.01")) >= 0;
    case ShownWhen::Never:
        return false;
    case ShownWhen::ModelFrom:
        return modelIndex >= rule.model;
    }
    return true;
}

void information(const QString &title, const QString &text)
{
    QMessageBox::information(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool askYes(const QString &title, const QString &text)
{
    // No is the default button, and any answer but Yes counts as No.
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

GeneralSettingsPage::GeneralSettingsPage(const GeneralSettingsLayout &layout, QWidget *parent)
    : MeterPage(parent), newAddress(deviceAddress), layout(layout), binding(this)
{
}

GeneralSettingsPage::~GeneralSettingsPage() = default;

void GeneralSettingsPage::bindForm()
{
    // Each field's widget names (up to four, ended by nullptr) are looked up as the class its kind
    // needs. The fields list therefore holds one entry per layout field in layout order;
    // decodedValues and formImage rely on that order.
    for (const BlockField &field : layout.fields) {
        BoundField bound{&field, {}};
        for (std::size_t i = 0; i < field.widgets.size() && field.widgets[i]; ++i) {
            switch (field.kind) {
            case BlockFieldKind::Spin:
                bound.widgets[i] = binding.get<QSpinBox>(field.widgets[i]);
                break;
            case BlockFieldKind::Index:
            case BlockFieldKind::NumberText:
            case BlockFieldKind::Coded:
            case BlockFieldKind::Combi:
                bound.widgets[i] = binding.get<QComboBox>(field.widgets[i]);
                break;
            case BlockFieldKind::RadioPair:
            case BlockFieldKind::Radios:
            case BlockFieldKind::Bit0:
            case BlockFieldKind::Bits:
            case BlockFieldKind::Flag:
                bound.widgets[i] = binding.get<QAbstractButton>(field.widgets[i]);
                break;
            case BlockFieldKind::Integer:
            case BlockFieldKind::Tenths16:
            case BlockFieldKind::Tenths32:
                bound.widgets[i] = binding.get<QLineEdit>(field.widgets[i]);
                break;
            case BlockFieldKind::Permission:
                // The Permission field's label also serves showPermission(); a layout without one
                // falls back to currentAuthorityLabel below.
                permissionLabel = binding.get<QLabel>(field.widgets[i]);
                bound.widgets[i] = permissionLabel;
                break;
            case BlockFieldKind::ScanItems:
            // ScanItems widgets are bound through the scan sets, and Zero has none.
            case BlockFieldKind::Zero:
                break;
            }
        }
        fields.push_back(bound);
    }
    if (!permissionLabel)
        permissionLabel = binding.get<QLabel>("currentAuthorityLabel");

    for (std::size_t s = 0; s < scanSets.size(); ++s) {
        BoundScanSet &bound = scanSets[s];
        // The set pointer is stored for both sets, even a set the form lacks, because
        // shownScanWords() dereferences it. A set without a group keeps an empty item list.
        bound.set = &layout.scanSets[s];
        if (!bound.set->group)
            continue;
        bound.group = binding.get<QWidget>(bound.set->group);
        bound.selectAll =
            bound.set->selectAll ? binding.get<QCheckBox>(bound.set->selectAll) : nullptr;
        for (const ScanItem &item : bound.set->items)
            bound.items.push_back(binding.get<QCheckBox>(item.widget));
        if (bound.selectAll) {
            // The select-all box acts only on its own clicks: it ticks or unticks every box in the
            // set, and it does not follow later changes of single boxes.
            connect(bound.selectAll, &QCheckBox::clicked, this, [&bound](bool checked) {
                for (QCheckBox *box : bound.items)
                    box->setChecked(checked);
            });
        }
    }

    for (const ClearCommand &command : layout.clears) {
        QCheckBox *box = binding.get<QCheckBox>(command.widget);
        clears.push_back({&command, box});
        if (!command.guarded)
            continue;
        // A guarded box ticked at low authority (level above 2) is unticked again with a message;
        // unticking is always allowed.
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
            if (!checked || permissionLevel <= highestHighLevel)
                return;
            information(tr("Prompt"), tr("Invalid permissions. Please upgrade it first!"));
            box->setChecked(false);
        });
    }

    for (const VisibilityRule &rule : layout.visibility)
        visibility.emplace_back(&rule, binding.get<QWidget>(rule.widget));

    for (const CombiFormula &formula : layout.formulas) {
        BoundFormula &bound = formulas.emplace_back();
        bound.formula = &formula;
        bound.label = binding.get<QLabel>(formula.label);
        for (std::size_t i = 0; i < formula.combos.size() && formula.combos[i]; ++i) {
            bound.combos[i] = binding.get<QComboBox>(formula.combos[i]);
            // Any change of a combo recomputes its formula label.
            connect(bound.combos[i], &QComboBox::currentIndexChanged, this,
                    [this, &bound] { updateFormula(bound); });
        }
    }

    if (layout.demandModeCombo) {
        // A layout that names a demand-mode combo must also name the sub-interval widget, since
        // updateDemandMode() uses both.
        demandMode = binding.get<QComboBox>(layout.demandModeCombo);
        demandSubIntervals = binding.get<QWidget>(layout.demandSubIntervals);
        connect(demandMode, &QComboBox::currentIndexChanged, this,
                &GeneralSettingsPage::updateDemandMode);
    }

    upgradeButton = binding.get<QPushButton>("upgradePermissionButton");
    passwordButton = binding.get<QPushButton>("changePasswordButton");
    updateButton = binding.get<QPushButton>("updateDeviceButton");
    connect(upgradeButton, &QPushButton::clicked, this, &GeneralSettingsPage::upgradePermission);
    connect(passwordButton, &QPushButton::clicked, this, &GeneralSettingsPage::changePassword);
    connect(updateButton, &QPushButton::clicked, this, &GeneralSettingsPage::runUpdate);

    // The settings form shares this binding, so the names it does not find join the page's list
    // before recordBinding() is called.
    settings = std::make_unique<SettingsForm>(QString::fromLatin1(layout.settingsGroup),
                                              layout.settingKeys, binding);
    connect(binding.get<QPushButton>("saveButton"), &QPushButton::clicked, this,
            [this] { settings->runSave(this); });
    connect(binding.get<QPushButton>("loadButton"), &QPushButton::clicked, this,
            [this] { settings->runLoad(this); });

    recordBinding(binding);
    // Initial state: the update button is off because nothing has been read yet. Visibility
    // follows the current display globals, and the sub-interval widget follows the combo's start
    // index.
    updateButtonState();
    updateFieldVisibility();
    updateDemandMode();
}

quint16 GeneralSettingsPage::permissionRegister() const
{
    // The block address of the first Permission field; for example, block 0x0200 with the field at
    // word 5 gives 0x0205. Without such a field it is 0.
    for (const BlockField &field : layout.fields) {
        if (field.kind == BlockFieldKind::Permission)
            return quint16(layout.blockStart + field.word);
    }
    return 0;
}

// --- read side -------------------------------------------------------------------------------

void GeneralSettingsPage::updateButtonState()
{
    // Called after each change of connection, block or seal state; the upgrade and password
    // buttons need only a live connection.
    const bool enabled = portConnected && !disconnectPending;
    for (QPushButton *button : {upgradeButton, passwordButton}) {
        if (button)
            button->setEnabled(enabled);
    }
    // The form's start values are no meter's settings: nothing is written before the block,
    // nor before the seal status says which writes the meter takes.
    if (updateButton)
        updateButton->setEnabled(enabled && updateReady());
}

void GeneralSettingsPage::sendInitialQuery()
{
    // A new connection may reach another meter.
    readWords.clear();
    // Clearing these keeps the update button off until this connection's block and seal answers
    // arrive.
    decodedValues.clear();
    sealKnown = false;
    updateButtonState();
    // Both reads are one-shot: first the whole block, then one word at the seal register, both at
    // the current address.
    oneShotQueries.append(blockReadQuery(deviceAddress, layout));
    oneShotQueries.append(addressField() + QStringLiteral(",03") +
                          wordToQueryBytes(layout.sealRegister) + wordToQueryBytes(1));
}

void GeneralSettingsPage::setPollingQuery()
{
    // The poll reads one word at the permission register.
    pollingQuery = addressField() + QStringLiteral(",03") + wordToQueryBytes(permissionRegister()) +
                   wordToQueryBytes(1);
}

void GeneralSettingsPage::handleF03Response(quint16 start, const quint16 *words, quint16 count)
{
    // Answers are told apart only by start and count. A one-word answer is the seal status or the
    // permission level, and an answer of exactly blockWords words from blockStart is the block.
    // Anything else is ignored.
    if (!words || count != 1) {
        if (words && start == layout.blockStart && count == layout.blockWords)
            decodeBlock(words);
        return;
    }
    if (start == layout.sealRegister) {
        sealed = words[0] == sealedValue;
        sealKnown = true;
        updateButtonState();
    } else if (start == permissionRegister())
        showPermission(words[0]);
}

void GeneralSettingsPage::showPermission(int level)
{
    permissionLevel = level;
    // For example, level 2 shows High and level 3 shows Low.
    permissionLabel->setText(level <= highestHighLevel ? tr("High") : tr("Low"));
}

void GeneralSettingsPage::decodeBlock(const quint16 *words)
{
    // The caller must pass layout.blockWords words. They are kept in readWords so that updates can
    // send untouched words back as read.
    readWords = QList<quint16>(words, words + layout.blockWords);
    for (const BoundField &bound : fields) {
        const BlockField &field = *bound.field;
        const quint16 word = words[field.word];
        switch (field.kind) {
        case BlockFieldKind::Spin:
            // setValue() clamps to the box range, which is why decodedValues records what the form
            // shows rather than the word.
            static_cast<QSpinBox *>(bound.widgets[0])->setValue(word);
            break;
        case BlockFieldKind::Index: {
            auto *combo = static_cast<QComboBox *>(bound.widgets[0]);
            // -1 clears the selection; for example, word 5 on a four-item combo shows nothing.
            combo->setCurrentIndex(word < combo->count() ? int(word) : -1);
            break;
        }
        case BlockFieldKind::NumberText: {
            auto *combo = static_cast<QComboBox *>(bound.widgets[0]);
            // findText() gives -1 when no item's text is the word in decimal, which clears the
            // selection.
            combo->setCurrentIndex(
                combo->findText(QString::number(word), Qt::MatchExactly | Qt::MatchCaseSensitive));
            break;
        }
        case BlockFieldKind::Coded: {
            const auto code = std::find(field.codes.begin(), field.codes.end(), quint32(word));
            if (code != field.codes.end())
                static_cast<QComboBox *>(bound.widgets[0])
                    ->setCurrentIndex(int(code - field.codes.begin()));
            break;
        }
        case BlockFieldKind::Combi:
            for (std::size_t i = 0; i < bound.widgets.size() && bound.widgets[i]; ++i) {
                auto *combo = static_cast<QComboBox *>(bound.widgets[i]);
                // Example: word 0x0024 gives combo 0 index 0, combo 1 index 1 and combo 2 index 2.
                const int index = (word >> (fieldBits * i)) & fieldMask;
                combo->setCurrentIndex(index < combo->count() ? index : -1);
            }
            break;
        case BlockFieldKind::RadioPair:
        case BlockFieldKind::Radios: {
            const int index = field.kind == BlockFieldKind::RadioPair ? (word == 0 ? 0 : 1) : word;
            // An index past the bound buttons checks nothing, so the previous check stays.
            if (index < int(bound.widgets.size()) && bound.widgets[std::size_t(index)])
                static_cast<QAbstractButton *>(bound.widgets[std::size_t(index)])->setChecked(true);
            // The wiring word also decides which display items show or can be changed.
            if (field.word == layout.wiringWord)
                applyWiring(word);
            break;
        }
        case BlockFieldKind::Bit0:
        case BlockFieldKind::Bits:
            for (std::size_t i = 0; i < bound.widgets.size() && bound.widgets[i]; ++i)
                static_cast<QAbstractButton *>(bound.widgets[i])->setChecked((word >> i) & 1);
            break;
        case BlockFieldKind::Flag:
            static_cast<QAbstractButton *>(bound.widgets[0])->setChecked(word != 0);
            break;
        case BlockFieldKind::Zero:
            break;
        case BlockFieldKind::Integer:
            static_cast<QLineEdit *>(bound.widgets[0])->setText(QString::number(word));
            break;
        case BlockFieldKind::Tenths16:
            static_cast<QLineEdit *>(bound.widgets[0])
                ->setText(QString::number(word / 10.0, 'f', 1));
            break;
        case BlockFieldKind::Tenths32: {
            // Two words joined, high half first: for example, 0x0001 0x86A0 is 100000 tenths and
            // shows "10000.0".
            const auto raw = quint32(modToLong(words + field.word));
            static_cast<QLineEdit *>(bound.widgets[0])
                ->setText(QString::number(raw / 10.0, 'f', 1));
            break;
        }
        case BlockFieldKind::Permission:
            showPermission(word);
            break;
        case BlockFieldKind::ScanItems: {
            // Only the shown set is decoded, and the other set's boxes keep their state.
            const BoundScanSet &set = scanSets[std::size_t(shownScanSet())];
            for (std::size_t i = 0; i < set.items.size(); ++i) {
                const ScanItem &item = set.set->items[i];
                set.items[i]->setChecked(
                    (words[layout.scanWords[std::size_t(item.word)]] >> item.bit) & 1);
            }
            break;
        }
        }
    }
    decodedValues.clear();
    // Recorded after every widget is set, so each entry is the form's reading of what was read.
    // formImage() sends a field whose reading still matches back unchanged.
    for (const BoundField &bound : fields)
        decodedValues.push_back(readField(bound));
    updateButtonState();
}

void GeneralSettingsPage::applyWiring(int method)
{
    // Both sets are updated, whichever is shown. Per-phase items show only for method 0, and items
    // with a rule are greyed out for methods in its disabledFor mask.
    wiringMethod = method;
    for (const BoundScanSet &set : scanSets) {
        for (std::size_t i = 0; i < set.items.size(); ++i) {
            const ScanItem &item = set.set->items[i];
            if (item.splitPhase)
                set.items[i]->setHidden(method != 0);
            if (item.wiring)
                set.items[i]->setEnabled(!wiringIn(item.wiring->disabledFor, method));
        }
    }
}

bool GeneralSettingsPage::fieldHidden(const BlockField &field) const
{
    // A field counts as hidden when a rule that currently fails applies to its first widget or to
    // an ancestor of it. A field without a bound widget never counts.
    const auto bound = std::find_if(fields.begin(), fields.end(),
                                    [&field](const BoundField &b) { return b.field == &field; });
    if (bound == fields.end() || !bound->widgets[0])
        return false;
    const QWidget *widget = bound->widgets[0];
    for (const auto &[rule, ruled] : visibility) {
        if (!shown(*rule) && (ruled == widget || ruled->isAncestorOf(widget)))
            return true;
    }
    return false;
}

void GeneralSettingsPage::updateFieldVisibility()
{
    for (const auto &[rule, widget] : visibility)
        widget->setVisible(shown(*rule));
}

void GeneralSettingsPage::updateFormula(const BoundFormula &bound)
{
    const CombiFormula &formula = *bound.formula;
    QString text;
    for (std::size_t i = 0; i < bound.combos.size() && bound.combos[i]; ++i) {
        const int index = bound.combos[i]->currentIndex();
        // Index 0 adds nothing, 1 adds the plus piece and 2 the minus piece. For example, two
        // combos at 1 and 2 with pieces "+Q1" and "-Q3" give "=+Q1-Q3"; a nullptr piece adds
        // nothing.
        const char *piece = index == 1 ? formula.plus[i] : index == 2 ? formula.minus[i] : nullptr;
        if (piece)
            text += formula.translated ? pageText(piece) : QString::fromLatin1(piece);
    }
    bound.label->setText(QLatin1Char('=') + text);
}

void GeneralSettingsPage::updateDemandMode()
{
    if (demandMode)
        demandSubIntervals->setEnabled(demandMode->currentIndex() == rollingWindow);
}

int GeneralSettingsPage::shownScanSet() const
{
    // A form with one set shows it whatever the display.
    if (!layout.scanSets[0].group)
        return 1;
    // Index 0 is the Chinese-display set.
    return displayModeFlag != 0 ? 0 : 1;
}

// --- update ----------------------------------------------------------------------------------

bool GeneralSettingsPage::splitPhaseCounts() const
{
    // Per-phase items are left out of the written words only on an HF meter with wiring method 1.
    return !(isHF() && wiringMethod == 1);
}

GeneralSettingsPage::FieldValue GeneralSettingsPage::readField(const BoundField &bound) const
{
    const BlockField &field = *bound.field;
    // The result is a Value with the number, Invalid for line-edit text that does not parse, or a
    // default FieldValue ({}) when the widget holds no value. Permission and ScanItems take the
    // default, because scan items are packed separately.
    const auto value = [](quint32 v) { return FieldValue{FieldValue::Value, v}; };
    const auto checked = [&bound](std::size_t i) {
        return static_cast<const QAbstractButton *>(bound.widgets[i])->isChecked();
    };
    switch (field.kind) {
    case BlockFieldKind::Spin:
        // The spin box gives an int, and the word keeps its low 16 bits.
        return value(quint16(static_cast<const QSpinBox *>(bound.widgets[0])->value()));
    case BlockFieldKind::Index:
    case BlockFieldKind::Coded: {
        const int index = static_cast<const QComboBox *>(bound.widgets[0])->currentIndex();
        // A Coded index beyond the codes table gives no value either.
        if (index < 0 || (field.kind == BlockFieldKind::Coded && index >= int(field.codes.size())))
            return {};
        return value(field.kind == BlockFieldKind::Coded ? field.codes[std::size_t(index)]
                                                         : quint32(index));
    }
    case BlockFieldKind::NumberText: {
        bool ok = false;
        const uint number =
            static_cast<const QComboBox *>(bound.widgets[0])->currentText().toUInt(&ok);
        // Combo text that is not a number, or is above 0xFFFF, gives no value.
        if (!ok || number > 0xFFFF)
            return {};
        return value(number);
    }
    case BlockFieldKind::Combi: {
        // A combo without an item keeps the bits the meter holds.
        quint32 word = readWords.isEmpty() ? 0 : readWords[field.word];
        for (std::size_t i = 0; i < bound.widgets.size() && bound.widgets[i]; ++i) {
            const int index = static_cast<const QComboBox *>(bound.widgets[i])->currentIndex();
            if (index < 0)
                continue;
            // Clears the combo's two bits, then sets its index there; for example, index 3 on
            // combo 1 clears and sets 0x000C.
            word &= ~quint32(fieldMask << (fieldBits * i));
            word |= quint32(index) << (fieldBits * i);
        }
        return value(word);
    }
    case BlockFieldKind::RadioPair:
    case BlockFieldKind::Radios: {
        // The last checked button counts; none checked reads 0.
        quint32 word = 0;
        for (std::size_t i = 0; i < bound.widgets.size() && bound.widgets[i]; ++i) {
            if (checked(i))
                word = quint32(i);
        }
        return value(word);
    }
    case BlockFieldKind::Bit0:
    case BlockFieldKind::Bits: {
        quint32 word = 0;
        for (std::size_t i = 0; i < bound.widgets.size() && bound.widgets[i]; ++i) {
            if (checked(i))
                word |= 1u << i;
        }
        return value(word);
    }
    case BlockFieldKind::Flag:
        return value(checked(0) ? 1 : 0);
    case BlockFieldKind::Integer:
    case BlockFieldKind::Tenths16:
    case BlockFieldKind::Tenths32: {
        const auto *edit = static_cast<const QLineEdit *>(bound.widgets[0]);
        if (const std::optional<quint32> parsed = parseFieldText(field, edit->text()))
            return value(*parsed);
        return {FieldValue::Invalid, 0};
    }
    case BlockFieldKind::Zero:
        return value(0);
    case BlockFieldKind::Permission:
    case BlockFieldKind::ScanItems:
        break;
    }
    return {};
}

std::array<quint16, 2> GeneralSettingsPage::shownScanWords() const
{
    const BoundScanSet &set = scanSets[std::size_t(shownScanSet())];
    // Boxes are matched to table items by widget name with qstrcmp, and a name not in the set
    // reads unchecked.
    return packScanItems(*set.set, splitPhaseCounts(), wiringMethod, [&set](const char *name) {
        for (std::size_t i = 0; i < set.items.size(); ++i) {
            if (qstrcmp(set.set->items[i].widget, name) == 0)
                return set.items[i]->isChecked();
        }
        return false;
    });
}

QList<quint16> GeneralSettingsPage::formImage(QString *error) const
{
    // Words no field shows go back as read.
    const bool read = !readWords.isEmpty();
    // Before any read the image starts at zeros, and every field is looked at, since nothing
    // counts as unwritten.
    QList<quint16> image = read ? readWords : QList<quint16>(layout.blockWords, 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const BoundField &bound = fields[i];
        const BlockField &field = *bound.field;
        // What this update does not write is not looked at.
        if (field.kind == BlockFieldKind::Permission ||
            (read && !wordWritten(layout, field.word, sealed)))
            continue;
        if (field.kind == BlockFieldKind::ScanItems) {
            // Scan words are always rebuilt from the boxes and never compared with what was read.
            const auto words = shownScanWords();
            image[layout.scanWords[0]] = words[0];
            image[layout.scanWords[1]] = words[1];
            continue;
        }
        const FieldValue now = readField(bound);
        if (holdsValue(field.kind)) {
            // Still as read (a spin box may have clamped it, a combo may lack its item): the
            // meter gets back what it holds.
            if (read && i < decodedValues.size() && now == decodedValues[i])
                continue;
            // No value (such as a combo without a selection) leaves the word as read, or 0 before
            // a read.
            if (now.state == FieldValue::NoValue)
                continue;
            if (now.state == FieldValue::Invalid) {
                // Unparsable text in a field a visibility rule hides keeps the word as read,
                // instead of stopping the update.
                if (fieldHidden(field))
                    continue;
                if (error) {
                    // Example: a Tenths16 field asks for a number "from 0 to 6553.5", while an
                    // Integer field asks for one "from 0 to 65535".
                    const quint32 capacity = fieldCapacity(field);
                    const QString caption = pageText(field.caption);
                    // "12.5" in a whole-number field is a number too: say which kind fits.
                    *error = field.kind == BlockFieldKind::Integer
                                 ? tr("The value of %1 is invalid. Enter a whole number from 0 "
                                      "to %2.")
                                       .arg(caption, QString::number(capacity))
                                 : tr("The value of %1 is invalid. Enter a number from 0 to %2.")
                                       .arg(caption, QString::number(capacity / 10.0, 'f', 1));
                }
                return {};
            }
        }
        if (field.kind == BlockFieldKind::Tenths32) {
            // Example: 100000 tenths gives 0x0001 in this word and 0x86A0 in the next.
            image[field.word] = quint16(now.value >> 16);
            image[field.word + 1] = quint16(now.value & 0xFFFF);
        } else {
            image[field.word] = quint16(now.value);
        }
    }
    return image;
}

quint16 GeneralSettingsPage::askClearCommands()
{
    // Asks once for each ticked box, in table order. Values answered Yes are ORed together; boxes
    // answered No are unticked. An all-data box answered Yes ends the questions, so no other
    // ticked box is asked or sent. Answered No, it ends them only when allDataAlwaysAlone is set.
    quint16 word = 0;
    for (std::size_t i = 0; i < clears.size(); ++i) {
        const BoundClear &clear = clears[i];
        if (!clear.box->isChecked())
            continue;
        const bool yes = askYes(pageText(clear.command->title), pageText(clear.command->question));
        if (yes)
            word |= clear.command->value;
        else
            clear.box->setChecked(false);
        // The all-data command stands alone.
        if (i == 0 && (yes || layout.allDataAlwaysAlone))
            break;
    }
    return word;
}

bool GeneralSettingsPage::updateReady() const
{
    // Needs a decoded block, a known seal status and ownReadsIn().
    return !readWords.isEmpty() && sealKnown && ownReadsIn();
}

void GeneralSettingsPage::runUpdate()
{
    if (!updateReady())
        return;
    QString error;
    // The form is checked before any question, so a bad value is reported without opening the
    // confirmation dialogs.
    if (formImage(&error).isEmpty()) {
        information(tr("Prompt"), error);
        return;
    }
    if (!askYes(tr("Update Device"),
                tr("Are you sure you want to send these parameters to the device?")) ||
        !approveUpdate())
        return;
    // The address and the combinations as they were when the update was confirmed.
    const QList<quint16> confirmed = formImage(&error);
    if (confirmed.isEmpty()) {
        information(tr("Prompt"), error);
        return;
    }
    // Clear questions come only after the update is confirmed and approved.
    const quint16 clearWord = askClearCommands();
    if (sealed)
        showSealNotice();
    // The connection may have ended or begun anew while a box was open.
    if (!updateReady() || !portConnected || disconnectPending)
        return;

    // Rebuilt after the dialogs, since a block answer may have decoded into the form while a box
    // was open. The address word and every Combi word are then taken from the confirmed image.
    QList<quint16> image = formImage(&error);
    if (image.isEmpty()) {
        information(tr("Prompt"), error);
        return;
    }
    image[0] = confirmed[0];
    for (const BoundField &bound : fields) {
        if (bound.field->kind == BlockFieldKind::Combi)
            image[bound.field->word] = confirmed[bound.field->word];
    }
    // The clear word carries only what was answered Yes just now, never the value read.
    image[layout.clearWord] = clearWord;

    // Word 0 of the image becomes the new address; for example, 5 sends every write after the
    // address write to address 5.
    newAddress = image[0];
    QStringList queries = updateQueries(layout, image, sealed, deviceAddress, newAddress);
    AddressedUpdate update;
    update.addressRegister = addressWriteRegister(layout);
    update.newAddress = newAddress;
    // Each write named by what it carries; the serial-settings write among them, and the line
    // settings it carries. The block read after the writes has no name.
    QStringList names;
    // names grows in step with the queries because both skip the same writes, so names.size() is
    // the index of this write's query.
    for (const BlockWrite &write : layout.writes) {
        if (!writeApplies(write, sealed))
            continue;
        if (write.serialSettings && update.portWrite.isEmpty()) {
            update.portWrite = queries.value(names.size());
            // The parity word is the one after the baud word.
            const quint16 parity = image[write.firstWord + 1];
            // The meter's parity word counts the items of the connection dialog's list.
            update.port = lineOfItems(image[write.firstWord], parity);
            update.portLostNotice =
                tr("The meter did not acknowledge the new port settings (%1 baud, %2) and may use "
                   "them now: the rest of the update was not sent. To reach the meter, choose "
                   "them in Connection Settings.")
                    .arg(update.port.baud)
                    .arg(parityText(write.firstWord + 1, parity));
        }
        names << pageText(write.name);
    }
    update.addressName = names.value(0);
    // Once the address write is removed, query i pairs with name i + 1. The final block read has
    // no name, so names.value() gives an empty text.
    queries.removeFirst(); // the connection writes the address itself
    for (qsizetype i = 0; i < queries.size(); ++i)
        update.rest.append({queries.at(i), names.value(i + 1)});
    update.report = std::make_shared<WriteReport>(tr("Error"));
    update.addressRefusedNotice =
        tr("The meter did not acknowledge the address. The other parameters were not sent!");
    update.addressLostNotice =
        update.addressRefusedNotice + QLatin1Char(' ') +
        tr("It may answer at address %1 now: to reach it there, enter %1 in Connection Settings.")
            .arg(newAddress);
    queueAddressedUpdate(std::move(update));
}

QString GeneralSettingsPage::parityText(int word, int index) const
{
    // Uses the item text of an Index combo bound to the parity word. With no such field, or an
    // index without an item, the text is "parity N".
    for (const BoundField &bound : fields) {
        if (bound.field->word == word && bound.field->kind == BlockFieldKind::Index) {
            const QString text = static_cast<const QComboBox *>(bound.widgets[0])->itemText(index);
            if (!text.isEmpty())
                return text;
        }
    }
    return tr("parity %1").arg(index);
}

void GeneralSettingsPage::showSealNotice()
{
    if (!layout.sealNoticeAsQuestion) {
        information(tr("Prompt"), pageText(layout.sealNotice));
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Prompt"), pageText(layout.sealNotice),
                    QMessageBox::Ok);
    box.exec();
}

void GeneralSettingsPage::handleF10Response(quint16 start, quint16 count)
{
    // The gain-factor message comes for any F10 acknowledgement that starts at 0xF120, whatever
    // its count.
    if (start == permissionRegister() + 1 && count == passwordWords)
        QTimer::singleShot(messageDelayMs, this, &GeneralSettingsPage::msgBoxF10Response);
    else if (start == factorRegister)
        QTimer::singleShot(messageDelayMs, this, &GeneralSettingsPage::msgBoxFactorResponse);
}

void GeneralSettingsPage::handleExceptionResponse(RtuHandle, quint8, int code)
{
    // Only exception code 4 brings up a message here.
    if (code == overLimit)
        QTimer::singleShot(messageDelayMs, this, &GeneralSettingsPage::msgBoxExceptionResponse);
}

void GeneralSettingsPage::msgBoxF10Response()
{
    information(pageText(layout.passwordChangedTitle), tr("The password is changed!"));
}

void GeneralSettingsPage::msgBoxExceptionResponse()
{
    information(tr("Error"), tr("Parameters are over limit.Writing failed!"));
}

void GeneralSettingsPage::msgBoxFactorResponse()
{
    information(tr("Success"), tr("Gain factors of the base were set successfully!"));
}

// --- permission and password -------------------------------------------------------------------

void GeneralSettingsPage::upgradePermission()
{
    if (permissionLevel <= highestHighLevel) {
        information(tr("Information"), tr("It is already High Authority!"));
        return;
    }
    // The dialog lives only for this call; once it is accepted, a permission request for the
    // page's permission register is queued.
    const std::unique_ptr<InputPassword> dialog = layout.makeInputPassword();
    if (dialog->exec() == QDialog::Accepted)
        queuePermissionRequest(permissionRegister());
}

void GeneralSettingsPage::changePassword()
{
    // The dialog is a temporary that is destroyed once exec() returns.
    layout.makeChangePassword()->exec();
}

// --- settings files ----------------------------------------------------------------------------

QString GeneralSettingsPage::writeSettingsFile(const QString &path) const
{
    // Goes through the SettingsForm built in bindForm(), so bindForm() must have run first.
    return settings->save(path);
}

QString GeneralSettingsPage::readSettingsFile(const QString &path)
{
    return settings->load(path);
}
