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
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The editor asks itself before replacing a file, about the name it will really write:
    // a desktop's own dialog adds the suffix only after it has asked about the bare name.
    dialog.setOptions(options_ | QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Result(dialog.selectedFiles().constFirst());
}
