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
    return Result(QFileDialog::getOpenFileName(owner, QString(), initialDir, Filter, nullptr, options_));
}

std::optional<QString> TFileDialogChoosers::SaveFile(QWidget* owner, const QString& initialDir) {
    QFileDialog dialog(owner, QString(), initialDir, Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog completes a bare name itself, so its question about replacing a file is
    // asked about the file that will really be written.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOptions(options_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Result(dialog.selectedFiles().constFirst());
}
