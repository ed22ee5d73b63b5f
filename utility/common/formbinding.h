// Binds a shared page's logic to one utility's form once, at construction. The utilities'
// forms of a page carry the same object names for the same role but differ in which widgets
// they hold; looking a widget up by name at every answer would hide a misnamed widget until
// that answer comes. Here every lookup happens up front, every name not found is recorded
// (tests check that list is empty), and a stand-in keeps the page's code free of null checks.
#pragma once

#include <QCheckBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <type_traits>

class FormBinding
{
public:
    explicit FormBinding(QWidget *form) : root(form) {}

    // The widget of that class and name; when the form has none, the name is recorded and a
    // hidden stand-in of the same class is returned, so the page's code never sees a null.
    template <class W> W *get(const char *name) { return get<W>(QByteArray(name)); }
    template <class W> W *get(const QByteArray &name)
    {
        if (W *widget = find<W>(name))
            return widget;
        missingNames << QString::fromLatin1(name);
        W *standIn = makeStandIn<W>();
        standIn->setObjectName(QStringLiteral("missing:") + QString::fromLatin1(name));
        standIn->hide();
        return standIn;
    }

    // A widget that only some utilities' forms hold: null when this form has none.
    template <class W> W *optional(const QByteArray &name) const { return find<W>(name); }

    // Records a name the caller looked for with optional() and needs.
    void noteMissing(const QByteArray &name) { missingNames << QString::fromLatin1(name); }

    // Names asked for with get() (or noted) that the form does not hold.
    const QStringList &missing() const { return missingNames; }

    QWidget *form() const { return root; }

private:
    // Abstract widget classes get a concrete stand-in of a class that derives from them.
    template <class W> W *makeStandIn()
    {
        if constexpr (std::is_abstract_v<W>) {
            static_assert(std::is_base_of_v<W, QCheckBox>, "no stand-in for this widget class");
            return new QCheckBox(root);
        } else {
            return new W(root);
        }
    }

    template <class W> W *find(const QByteArray &name) const
    {
        // An empty name would match any child.
        if (name.isEmpty() || !root)
            return nullptr;
        return root->findChild<W *>(QString::fromLatin1(name));
    }

    QWidget *root;
    QStringList missingNames;
};

// A utility's form for a dialog whose logic is shared and that has nothing of its own but the
// form: the dialog sets the form up on itself through FormSetup and owns it, then binds it.
class FormHolder
{
public:
    virtual ~FormHolder() = default;
};

template <class Form> class FormOf final : public FormHolder
{
public:
    Form ui;
};

template <class Widget> using FormSetup = std::unique_ptr<FormHolder> (*)(Widget *);

// The FormSetup of the form class Form (a uic Ui class) for widgets of class Widget.
template <class Form, class Widget> std::unique_ptr<FormHolder> setUpForm(Widget *widget)
{
    auto holder = std::make_unique<FormOf<Form>>();
    holder->ui.setupUi(widget);
    return holder;
}
