#pragma once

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
    // The save dialog asks before replacing an existing file.
    virtual std::optional<QString> SaveFile(QWidget* owner, const QString& initialDir) = 0;
};

class TFileDialogChoosers : public IFileChoosers {
public:
    std::optional<QString> OpenFile(QWidget* owner, const QString& initialDir) override;
    std::optional<QString> SaveFile(QWidget* owner, const QString& initialDir) override;
};
