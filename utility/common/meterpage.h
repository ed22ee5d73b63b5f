// Base of every page the main window shows. The communication layer and the main window call
// these hooks on the shown page only; a page overrides the ones it needs.
#pragma once

#include "formbinding.h"
#include "rtulink.h"

#include <QStringList>
#include <QWidget>

class MeterPage : public QWidget
{
    Q_OBJECT
public:
    explicit MeterPage(QWidget *parent = nullptr) : QWidget(parent) {}

    // Command buttons enabled only while connected and no disconnect is pending.
    virtual void updateButtonState() {}
    // Appends the page's one-time reads to oneShotQueries.
    virtual void sendInitialQuery() {}
    // Sets pollingQuery for the coming exchange, usually rotating on pollingStep.
    virtual void setPollingQuery() {}
    // Register words in host order; a page decodes the blocks it knows by start and count.
    virtual void handleF03Response(quint16 start, const quint16 *words, quint16 count)
    {
        Q_UNUSED(start)
        Q_UNUSED(words)
        Q_UNUSED(count)
    }
    // One byte (0 or 1) per coil.
    virtual void handleF01Response(quint16 start, const quint8 *coils, quint16 count)
    {
        Q_UNUSED(start)
        Q_UNUSED(coils)
        Q_UNUSED(count)
    }
    // Write acknowledgement (function 10, also the vendor function 0x6A).
    virtual void handleF10Response(quint16 start, quint16 count)
    {
        Q_UNUSED(start)
        Q_UNUSED(count)
    }
    virtual void handleExceptionResponse(RtuHandle handle, quint8 slave, int code)
    {
        Q_UNUSED(handle)
        Q_UNUSED(slave)
        Q_UNUSED(code)
    }
    // Shows or hides widgets by model index, display mode flag and meter variant.
    virtual void updateFieldVisibility() {}

    // Names of widgets the page's form lacks, recorded when the page's logic bound its form
    // (empty for a sound form; each page's test checks it).
    const QStringList &missingWidgets() const { return unboundNames; }

protected:
    // Called by the logic that bound the form, once it is done.
    void recordBinding(const FormBinding &binding) { unboundNames += binding.missing(); }

private:
    QStringList unboundNames;
};
