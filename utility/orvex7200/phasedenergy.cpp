/*
 * Adds model- and wiring-dependent visibility to the shared energy page and preset dialog. In
 * bindRows, the page collects once each value label and caption whose code is not 0, then shows or
 * hides them when the model or the wiring method changes. The dialog reads the page's shown texts
 * and current wiring once, when its form is bound, and sets its edits and captions from them.
 */
#include "phasedenergy.h"

#include "formbinding.h"

#include <QLabel>
#include <QLineEdit>

using namespace Orvex7200;

PhasedEnergyPage::PhasedEnergyPage(const EnergyPageTable &table,
                                   std::span<const EnergyCaption> captions, QWidget *parent)
    : EnergyPage(table, parent), captions(captions)
{
}

void PhasedEnergyPage::bindRows()
{
    FormBinding binding(this);
    QSet<QString> seen;
    // A label can be listed in several months and blocks, so the set keeps one row per label. Code
    // 0 matches neither the model nor the wiring flags, so such labels get no row.
    for (const EnergyMonthReads &month : table().energy.monthReads) {
        for (const EnergyBlock &block : month.blocks) {
            for (const EnergyValue &value : block.values) {
                if (value.shownWhen == 0 || seen.contains(QLatin1String(value.label)))
                    continue;
                seen.insert(QLatin1String(value.label));
                rows.emplace_back(binding.get<QLabel>(value.label), value.shownWhen);
            }
        }
    }
    for (const EnergyCaption &caption : captions)
        rows.emplace_back(binding.get<QLabel>(caption.name), caption.shownWhen);
    recordBinding(binding);
}

void PhasedEnergyPage::applyModel()
{
    for (const auto &[widget, shownWhen] : rows) {
        if (shownWhen & OnGenerationModels)
            widget->setVisible(hasGeneration());
    }
}

void PhasedEnergyPage::applyWiring(int method)
{
    for (const auto &[widget, shownWhen] : rows) {
        if (shownWhen & (WithPhasesAB | WithPhaseC))
            widget->setVisible(energyShown(shownWhen, hasGeneration(), method));
    }
}

PhasedPresetDialog::PhasedPresetDialog(const EnergyPresetTable &table, EnergyPage *page)
    : EnergyPresetDialog(table, page), writesTable(table)
{
}

void PhasedPresetDialog::bindForm(EnergyPage *page, std::span<const EnergyCaption> captions,
                                  bool byModel)
{
    // The lambdas capture the page pointer, so they read the page's texts, bits and decimals at
    // the time they are called.
    EnergyPresetDialog::bindForm(
        PageSource{[page](const char *label) { return page->shownText(label); },
                   [page](const char *label) { return page->shownBits(label); },
                   [page] { return page->decimals(); }});
    // Without byModel, the generation check gets std::nullopt instead of the model's answer; the
    // page's wiring method may also be absent.
    const std::optional<bool> generation =
        byModel ? std::optional<bool>(hasGeneration()) : std::nullopt;
    const std::optional<int> wiring = page->wiringMethod();
    FormBinding binding(this);
    for (const EnergyBlock &block : writesTable.writes) {
        for (const EnergyValue &value : block.values)
            binding.get<QLineEdit>(value.edit)
                ->setVisible(energyShown(value.shownWhen, generation, wiring));
    }
    for (const EnergyCaption &caption : captions)
        binding.get<QLabel>(caption.name)
            ->setVisible(energyShown(caption.shownWhen, generation, wiring));
    noteMissing(binding.missing());
}
