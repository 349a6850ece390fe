#include "FileChoosers.h"

#include <QFileDialog>

namespace {

const QString Filter = QStringLiteral("Pliki tekstowe (*.txt);;Wszystkie pliki (*)");

std::optional<QString> Result(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return name;
}

}  // namespace

std::optional<QString> TFileDialogChoosers::OpenFile(QWidget* owner, const QString& initialDir) {
    return Result(QFileDialog::getOpenFileName(owner, QString(), initialDir, Filter));
}

std::optional<QString> TFileDialogChoosers::SaveFile(QWidget* owner, const QString& initialDir) {
    return Result(QFileDialog::getSaveFileName(owner, QString(), initialDir, Filter));
}
