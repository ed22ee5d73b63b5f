// A label in a holder without a layout. A label whose text changes asks its parent's layout
// for a new pass, and every pass lays out the widgets above it up to the window: the status
// lines are rewritten several times an exchange, the value labels of a page at every answer,
// mostly with texts that fit where they are. In a holder, the label's request reaches only the
// holder, which passes the label's size hints on and asks its own parent for a layout only
// when that layout would come out differently; a text that fits just repaints its label.
#pragma once

#include <QSize>
#include <QWidget>

class QLabel;

class LabelHolder : public QWidget
{
public:
    // A new label in a new holder.
    explicit LabelHolder(QWidget *parent);

    // Puts a form's label into a holder in its place: its cell of the parent's layout, its
    // size policy and its explicit sizes. The holder shows and hides with the label. A label
    // already held gives its holder; a label that wraps its words stays as it is (nullptr).
    static LabelHolder *hold(QLabel *label);

    QLabel *label() const { return text; }
    void setText(const QString &newText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LabelHolder(QWidget *parent, QLabel *label);

    // Asks the parent for a layout when the label's hints would change it.
    void passHintsOn();

    QLabel *text;
    mutable QSize passedHint;
    mutable QSize passedMinimum;
};
