/*
 * Holds the table of simulated meter models and fills a RegisterMap with one model's starting
 * registers. loadModel writes the family identification and display-mode registers built from the
 * Identity, then the model's own register blocks, then its page registers, taken from the model's
 * loader or else from every loader in pageRows. The 7100 rows reach the page table's request and
 * link hooks through pageHooks and pageLinks; the other rows list their hooks directly.
 */
#include "models.h"

#include "orvex5100.h"
#include "orvex5100_tou.h"
#include "orvex7100_demand.h"
#include "orvex7100_deviceinformation.h"
#include "orvex7100_energy.h"
#include "orvex7100_generalsettings.h"
#include "orvex7100_logs.h"
#include "orvex7100_realtime.h"
#include "orvex7100_tou.h"
#include "orvex7200.h"
#include "orvex7200_generalsettings.h"
#include "orvex7200_tou.h"

namespace metersim {

namespace {

constexpr std::uint16_t IdentificationStart = 0xF000;
constexpr std::size_t IdentificationChars = 18;
constexpr std::uint16_t DisplayModeRegister = 0xF200;
constexpr char SeriesChar = '7';
constexpr std::string_view HardwareVersion = "1.00";
constexpr std::string_view ReleaseDate = "160301"; // YYMMDD

// Cuts to four characters or pads with NULs, so "2.1" becomes "2.1\0"; this keeps each field of
// the identification text at a fixed place.
std::string fourChars(std::string_view text)
{
    std::string chars(text.substr(0, 4));
    chars.resize(4, '\0');
    return chars;
}

// Registers of every Orvex 7100 meter, built from its identity.
std::vector<RegisterBlock> familyBlocks(const ModelRow &model, const Identity &identity)
{
    // For variant 'F' of model 7103 with the default version, the text is "HF73" + "1.00" + "2.01"
    // + "160301", 18 characters that textBlock packs into the nine registers from 0xF000.
    const std::string typeCode{'H', identity.variant, SeriesChar, model.digit};
    const std::string text = typeCode + fourChars(HardwareVersion) + fourChars(identity.version) +
                             std::string(ReleaseDate);
    return {
        textBlock(IdentificationStart, text, IdentificationChars),
        {DisplayModeRegister, {std::uint16_t(identity.chineseDisplay ? 1 : 0)}},
    };
}

// The models' own registers, beyond the family's; the pages' registers go here.
const std::vector<RegisterBlock> basicBlocks = {};   // 7101, 7102
const std::vector<RegisterBlock> fullBlocks = {};    // 7103, 7104
const std::vector<RegisterBlock> dataLogBlocks = {}; // 7104

// Registers and behaviours of one page, kept in a file of its own: a loader that fills the
// map for a model (it skips the models it does not serve) and a hook run before every
// request (nullptr: none). One row per page file.
struct PageRow
{
    void (*load)(RegisterMap &map, const ModelRow &model, const Identity &identity);
    RequestHook hook;
    // Left null in every row but the general-settings one, the only row that gives a link hook.
    LinkHook link = nullptr;
};

const PageRow pageRows[] = {
    {loadDeviceInformation, deviceInformationHook},
    {loadDemand, nullptr},
    {loadRealTime, realTimeHook},
    {loadLogs, logsHook},
    {loadTimeOfUse, timeOfUseHook},
    {loadGeneralSettings, generalSettingsHook, generalSettingsLink},
    {loadEnergy, energyHook},
};

// Hooks run in table order and the first non-zero exception code ends the walk, so later pages'
// hooks do not see that request.
int pageHooks(RegisterMap &map, const std::uint8_t *frame, std::size_t size)
{
    for (const PageRow &page : pageRows) {
        if (page.hook == nullptr)
            continue;
        if (const int code = page.hook(map, frame, size))
            return code;
    }
    return 0;
}

// Every page's link hook runs; none can stop the others.
void pageLinks(RegisterMap &map, LinkSettings &link)
{
    for (const PageRow &page : pageRows) {
        if (page.link != nullptr)
            page.link(map, link);
    }
}

// A '\0' digit marks the generic row, for which loadModel writes nothing. The 7100 rows leave
// loadPages null so all pageRows loaders run; the 7200 and 5100 rows name their own loader, hooks
// and link hook, and 7104 alone adds the data-log blocks.
const ModelRow models[] = {
    {"generic", '\0', {}, {}},
    {"7101", '1', {&basicBlocks}, {pageHooks}, pageLinks},
    {"7102", '2', {&basicBlocks}, {pageHooks}, pageLinks},
    {"7103", '3', {&fullBlocks}, {pageHooks}, pageLinks},
    {"7104", '4', {&fullBlocks, &dataLogBlocks}, {pageHooks}, pageLinks},
    {"7202",
     '2',
     {},
     {orvex7200Hook, orvex7200TimeOfUseHook},
     orvex7200GeneralSettingsLink,
     loadOrvex7200},
    {"7203",
     '3',
     {},
     {orvex7200Hook, orvex7200TimeOfUseHook},
     orvex7200GeneralSettingsLink,
     loadOrvex7200},
    {"7204",
     '4',
     {},
     {orvex7200Hook, orvex7200TimeOfUseHook},
     orvex7200GeneralSettingsLink,
     loadOrvex7200},
    {"7205",
     '5',
     {},
     {orvex7200Hook, orvex7200TimeOfUseHook, logsHook},
     orvex7200GeneralSettingsLink,
     loadOrvex7200},
    {"5101",
     '1',
     {},
     {deviceInformationHook, energyHook, orvex5100TimeOfUseHook, generalSettingsHook},
     generalSettingsLink,
     loadOrvex5100},
    {"5102",
     '2',
     {},
     {deviceInformationHook, energyHook, orvex5100TimeOfUseHook, generalSettingsHook},
     generalSettingsLink,
     loadOrvex5100},
    {"5103",
     '3',
     {},
     {deviceInformationHook, energyHook, orvex5100TimeOfUseHook, generalSettingsHook},
     generalSettingsLink,
     loadOrvex5100},
    {"5104",
     '4',
     {},
     {deviceInformationHook, energyHook, orvex5100TimeOfUseHook, generalSettingsHook},
     generalSettingsLink,
     loadOrvex5100},
};

// Words past RegisterMap::Size are dropped: the bound is checked on the wide sum before the cast,
// so a long block never wraps round to register 0.
void load(RegisterMap &map, const RegisterBlock &block)
{
    for (std::size_t i = 0; i < block.words.size() && block.start + i < RegisterMap::Size; ++i)
        map.setRegister(static_cast<std::uint16_t>(block.start + i), block.words[i]);
}

} // namespace

RegisterBlock textBlock(std::uint16_t start, std::string_view text, std::size_t chars)
{
    // Words start at zero, so an odd count leaves the last low byte 0 and text beyond chars is
    // ignored; "AB" packs into 0x4142.
    RegisterBlock block{start, std::vector<std::uint16_t>((chars + 1) / 2)};
    for (std::size_t i = 0; i < chars && i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        block.words[i / 2] |= (i % 2 == 0) ? byte << 8 : byte;
    }
    return block;
}

const ModelRow *findModel(std::string_view name)
{
    for (const ModelRow &model : models) {
        if (model.name == name)
            return &model;
    }
    return nullptr;
}

std::string modelNames()
{
    std::string names;
    for (const ModelRow &model : models)
        names += (names.empty() ? "" : ", ") + std::string(model.name);
    return names;
}

void loadModel(RegisterMap &map, const ModelRow &model, const Identity &identity)
{
    // The generic model keeps whatever the map held; its identity is not written.
    if (model.digit == '\0')
        return;
    // Family registers, then model blocks, then pages: a later write to the same register
    // overwrites an earlier one.
    for (const RegisterBlock &block : familyBlocks(model, identity))
        load(map, block);
    for (const std::vector<RegisterBlock> *blocks : model.blocks) {
        for (const RegisterBlock &block : *blocks)
            load(map, block);
    }
    // A model's own loader replaces the 7100 page loaders entirely.
    if (model.loadPages != nullptr) {
        model.loadPages(map, model, identity);
        return;
    }
    for (const PageRow &page : pageRows)
        page.load(map, model, identity);
}

} // namespace metersim
