#include "TEditingDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLayout>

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
