#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

class QWidget;

// The file dialogs of the editor, both with the filter "Pliki tekstowe" (*.txt, chosen at
// first) and "Wszystkie pliki". Tests pass a fake with scripted answers.
class IFileChoosers {
public:
    virtual ~IFileChoosers() = default;

    // The chosen file, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* owner, const QString& initialDir) = 0;
    // The save dialog adds ".txt" to a name without an extension; it does not ask before
    // replacing an existing file, the caller does.
    virtual std::optional<QString> SaveFile(QWidget* owner, const QString& initialDir) = 0;
};

class TFileDialogChoosers : public IFileChoosers {
public:
    // Options for the dialogs; tests ask for Qt's own dialogs, whatever the desktop offers.
    explicit TFileDialogChoosers(QFileDialog::Options options = {}) : options_(options) {}

    std::optional<QString> OpenFile(QWidget* owner, const QString& initialDir) override;
    std::optional<QString> SaveFile(QWidget* owner, const QString& initialDir) override;

private:
    QFileDialog::Options options_;
};
