#include "TEditingDialog.h"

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

void TEditingDialog::Ok() {
    Accepted = true;
    accept();
}

void TEditingDialog::Cancel() { reject(); }
