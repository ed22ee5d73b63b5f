/*
 * A status-bar line made of one QLabel filling the widget; it hands on the label's hints and
 * passes a layout request upward only when those hints differ from the ones last handed out.
 */
#include "statusline.h"

#include <QEvent>
#include <QLabel>

StatusLine::StatusLine(QWidget *parent) : QWidget(parent), text(new QLabel(this))
{
    setSizePolicy(text->sizePolicy());
}

void StatusLine::setText(const QString &newText)
{
    if (newText == text->text())
        return;
    text->setText(newText);
    // A visible label tells the holder through a posted layout request; a hidden one does not.
    if (!isVisible())
        updateGeometry();
}

QSize StatusLine::sizeHint() const
{
    passedHint = text->sizeHint();
    return passedHint;
}

QSize StatusLine::minimumSizeHint() const
{
    passedMinimum = text->minimumSizeHint();
    return passedMinimum;
}

bool StatusLine::event(QEvent *event)
{
    // The label's requests stop here; passHintsOn compares against the cached hints.
    if (event->type() == QEvent::LayoutRequest) {
        passHintsOn();
        return true;
    }
    return QWidget::event(event);
}

void StatusLine::resizeEvent(QResizeEvent *)
{
    text->setGeometry(rect());
}

void StatusLine::passHintsOn()
{
    if (text->sizeHint() != passedHint || text->minimumSizeHint() != passedMinimum)
        updateGeometry();
}
