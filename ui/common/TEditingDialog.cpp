#include "TEditingDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <utility>

namespace {

// The layout that holds the widget as an item of its own, searched from `layout` down
// through the layouts inside it (not through other widgets).
QLayout* HolderOf(QLayout* layout, QWidget* widget) {
    if (layout->indexOf(widget) >= 0) return layout;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout())
            if (QLayout* found = HolderOf(inner, widget)) return found;
    }
    return nullptr;
}

}  // namespace

TEditingDialog::TEditingDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

bool TEditingDialog::ShowModal() {
    Accepted = false;
    exec();
    return Accepted;
}

void TEditingDialog::FixSize() {
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
}

void TEditingDialog::AllowGrowing(std::initializer_list<QWidget*> growing,
                                  std::initializer_list<QWidget*> kept) {
    // The window's smallest is what its layout needs at the least; with every growing
    // widget held at its size hint, that is the size the dialog opens at.
    for (QWidget* w : growing) w->setMinimumSize(w->minimumSize().expandedTo(w->sizeHint()));
    if (layout()) layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setWindowFlags((windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint) |
                   Qt::WindowMaximizeButtonHint);
    kept_.assign(kept);
}

void TEditingDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At the first showing the dialog is laid out at its designed size, so each kept
    // widget has the width it was designed with, measured by the layout for the fonts and
    // style at hand. A flat button draws its text at its start: a kept widget stays there.
    for (QWidget* w : std::exchange(kept_, {})) {
        w->setFixedWidth(w->width());
        if (QWidget* parent = w->parentWidget(); parent && parent->layout())
            if (QLayout* holder = HolderOf(parent->layout(), w))
                holder->setAlignment(w, Qt::AlignLeft);
    }
}

void TEditingDialog::SetOkButton(QAbstractButton* ok) { okButton_ = ok; }

bool TEditingDialog::IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void TEditingDialog::keyPressEvent(QKeyEvent* event) {
    if (!IsEnter(event) || !okButton_) {
        QDialog::keyPressEvent(event);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    (button ? button : okButton_)->click();
}

void TEditingDialog::Ok() {
    Accepted = true;
    accept();
}

void TEditingDialog::Cancel() { reject(); }
