// A status-bar line. The communication layer rewrites the TXD, RXD and statistics lines several
// times an exchange, mostly with texts of the same size; a bare label in the status bar would
// lay out the status bar, and after it the main window, at every new text. Here the label sits
// in a holder without a layout: the holder passes the label's size hints on and asks for a new
// layout only when they change, so a text of the same size just repaints the label.
#pragma once

#include <QSize>
#include <QWidget>

class QLabel;

class StatusLine : public QWidget
{
public:
    explicit StatusLine(QWidget *parent);

    QLabel *label() const { return text; }
    void setText(const QString &newText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Asks the status bar for a new layout when the label's hints differ from those passed on.
    void passHintsOn();

    QLabel *text;
    mutable QSize passedHint;
    mutable QSize passedMinimum;
};
