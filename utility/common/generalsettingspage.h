// A general settings page: reads the general settings block, the seal status and the
// permission level into the utility's form, polls the permission level, writes the form back
// on Update, raises the permission level, changes the password, and saves and loads the form
// as a settings file. Everything the utilities' pages differ in is in GeneralSettingsLayout.
//
// Update is possible once the block, the seal status and any reads of the utility's own page
// (ownReadsIn) have been answered on this connection. It writes what the form holds, hidden
// fields included; a value the form still shows as read goes back as the meter holds it,
// whatever its range (the meter judges ranges), and so does a combo without an item
// or a hidden field without a value. Only a shown line edit of a word the update writes, whose
// text its word(s) cannot hold, refuses the update.
// The writes go to the connection as one AddressedUpdate (addressedupdate.h): the address
// write first, the rest at once when the address stays, else after its acknowledgement; the
// acknowledgements of the address and of the serial-settings write move deviceAddress and the
// library's port to the values recorded at Update, whichever page is shown by then.
#pragma once

#include "formbinding.h"
#include "generalsettingsblock.h"
#include "meterpage.h"

#include <QList>
#include <deque>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SettingsForm;

class GeneralSettingsPage : public MeterPage
{
    Q_OBJECT
public:
    ~GeneralSettingsPage() override;

    void updateButtonState() override;
    void sendInitialQuery() override;
    void setPollingQuery() override;
    void handleF03Response(quint16 start, const quint16 *words, quint16 count) override;
    void handleF10Response(quint16 start, quint16 count) override;
    void handleExceptionResponse(RtuHandle handle, quint8 slave, int code) override;
    void updateFieldVisibility() override;

    const GeneralSettingsLayout &blockLayout() const { return layout; }

    // The words that Update would write now, or the reason it refuses them (*error).
    QList<quint16> formImage(QString *error) const;
    // Whether the visibility rules hide the field's widgets now.
    bool fieldHidden(const BlockField &field) const;

    int permissionLevel = 3; // low until the meter says otherwise
    bool sealed = false;
    int wiringMethod = 0;
    int newAddress = 1; // the current address until an update (set at construction)

    // Save and Load without the file dialogs: an empty string, or the reason of a failure.
    QString writeSettingsFile(const QString &path) const;
    QString readSettingsFile(const QString &path);

protected:
    explicit GeneralSettingsPage(const GeneralSettingsLayout &layout, QWidget *parent = nullptr);
    // After the utility's setupUi: looks up every widget the tables name and connects them.
    void bindForm();
    // A utility's own question after the confirmation; false ends the update.
    virtual bool approveUpdate() { return true; }
    // Whether the utility's own reads that Update needs are in (on this connection).
    virtual bool ownReadsIn() const { return true; }

private slots:
    void runUpdate();
    void upgradePermission();
    void changePassword();
    void msgBoxF10Response();
    void msgBoxExceptionResponse();
    void msgBoxFactorResponse();

private:
    struct BoundField
    {
        const BlockField *field;
        std::array<QWidget *, 4> widgets;
    };
    // What a field's widgets hold, in register units.
    struct FieldValue
    {
        enum State { Value, NoValue, Invalid };
        State state = NoValue;
        quint32 value = 0;
        bool operator==(const FieldValue &) const = default;
    };
    struct BoundScanSet
    {
        const ScanSet *set;
        QWidget *group;
        QCheckBox *selectAll;
        std::vector<QCheckBox *> items;
    };
    struct BoundFormula
    {
        const CombiFormula *formula = nullptr;
        QLabel *label = nullptr;
        std::array<QComboBox *, 4> combos{};
    };
    struct BoundClear
    {
        const ClearCommand *command;
        QCheckBox *box;
    };
    quint16 permissionRegister() const; // the password register follows it
    void decodeBlock(const quint16 *words);
    void showPermission(int level);
    void updateFormula(const BoundFormula &bound);
    void updateDemandMode();
    void applyWiring(int method);
    FieldValue readField(const BoundField &bound) const;
    std::array<quint16, 2> shownScanWords() const;
    quint16 askClearCommands();
    bool splitPhaseCounts() const;
    int shownScanSet() const;
    void showSealNotice();
    // The parity item's text of a parity word, for messages.
    QString parityText(int word, int index) const;

    const GeneralSettingsLayout &layout;
    FormBinding binding;
    std::unique_ptr<SettingsForm> settings;
    std::vector<BoundField> fields;
    std::array<BoundScanSet, 2> scanSets{};
    std::vector<BoundClear> clears;
    std::deque<BoundFormula> formulas; // stable addresses: the combos' connections refer to them
    std::vector<std::pair<const VisibilityRule *, QWidget *>> visibility;
    QLabel *permissionLabel = nullptr;
    QPushButton *upgradeButton = nullptr;
    QPushButton *passwordButton = nullptr;
    QPushButton *updateButton = nullptr;
    QComboBox *demandMode = nullptr;
    QWidget *demandSubIntervals = nullptr;
    // The block, the seal status and the utility's own reads in on this connection.
    bool updateReady() const;
    QList<quint16> readWords; // the last block read on this connection; empty before it
    bool sealKnown = false;   // the seal status read on this connection
    std::vector<FieldValue> decodedValues; // per field, what the form showed of readWords
};
