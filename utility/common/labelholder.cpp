#include "labelholder.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>

LabelHolder::LabelHolder(QWidget *parent) : LabelHolder(parent, new QLabel)
{
    text->setParent(this);
}

LabelHolder::LabelHolder(QWidget *parent, QLabel *label) : QWidget(parent), text(label)
{
    setSizePolicy(text->sizePolicy());
    text->installEventFilter(this);
}

LabelHolder *LabelHolder::hold(QLabel *label)
{
    QWidget *parent = label->parentWidget();
    if (auto *holder = dynamic_cast<LabelHolder *>(parent))
        return holder;
    if (!parent || label->wordWrap())
        return nullptr;
    const QRect geometry = label->geometry();
    const bool hidden = label->isHidden();
    auto *holder = new LabelHolder(parent, label);
    holder->setMinimumSize(label->minimumSize());
    holder->setMaximumSize(label->maximumSize());
    // Out of the layout before it leaves its parent, which would take its cell away.
    QLayoutItem *cell = parent->layout() ? parent->layout()->replaceWidget(label, holder) : nullptr;
    delete cell;
    label->setParent(holder);
    holder->setGeometry(geometry);
    holder->setVisible(!hidden);
    label->setGeometry(holder->rect());
    label->setVisible(!hidden);
    return holder;
}

void LabelHolder::setText(const QString &newText)
{
    if (newText == text->text())
        return;
    text->setText(newText);
    // A visible label tells the holder through a posted layout request; a hidden one does not.
    if (!isVisible())
        updateGeometry();
}

QSize LabelHolder::sizeHint() const
{
    passedHint = text->sizeHint();
    return passedHint;
}

QSize LabelHolder::minimumSizeHint() const
{
    passedMinimum = text->minimumSizeHint();
    return passedMinimum;
}

bool LabelHolder::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        passHintsOn();
        return true;
    }
    return QWidget::event(event);
}

bool LabelHolder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text) {
        if (event->type() == QEvent::ShowToParent && isHidden())
            show();
        else if (event->type() == QEvent::HideToParent && !isHidden())
            hide();
    }
    return false;
}

void LabelHolder::resizeEvent(QResizeEvent *)
{
    text->setGeometry(rect());
}

// A layout gives a widget its hint where there is room for no more, else a share of the room
// (the status bar's stretch, a grid's column) that does not depend on the hint. A hint and a
// minimum narrower than the holder, before and after, of the same height, leave the holder at
// its share: the layout would come out the same, so it is not asked for.
void LabelHolder::passHintsOn()
{
    const QSize hint = text->sizeHint();
    const QSize minimum = text->minimumSizeHint();
    if (hint == passedHint && minimum == passedMinimum)
        return;
    const auto fits = [this](QSize now, QSize before) {
        return now.height() == before.height() && now.width() < width() && before.width() < width();
    };
    if (isVisible() && fits(hint, passedHint) && fits(minimum, passedMinimum))
        return;
    updateGeometry();
}
