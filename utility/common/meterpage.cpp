/*
 * Stands in for a page that is not built yet: a centred label names the description, which also
 * becomes the accessible description, and no hook is overridden.
 */
#include "meterpage.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &description, QWidget *parent) : MeterPage(parent)
{
    setAccessibleDescription(description);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("The page \"%1\" is not available yet.").arg(description), this);
    label->setObjectName(QStringLiteral("placeholderLabel"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
