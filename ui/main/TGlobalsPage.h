#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class IPrompts;
class QCheckBox;
class QLineEdit;
class QWidget;
class TScript;
class TSession;

namespace Ui {
class VersionPage;
class PlatformPage;
class OptionsPage;
class TitlePage;
}  // namespace Ui

// The script's global values on four pages: the header and the note ("Wersja"), the
// platforms' file extensions ("Platworma"), the option flags ("Opcje") and the title
// screen ("Menu"). The controls hold the user's values until GatherScript copies them into
// the model (at Compile and Save); each change the user makes in them is a step of the
// session's history, typing in one field one step until the field loses its focus.
class TGlobalsPage : public QObject {
    Q_OBJECT

public:
    TGlobalsPage(std::unique_ptr<TScript>& script, TSession& session, QWidget* owner);
    ~TGlobalsPage() override;

    // The four pages, in the order the window shows them.
    QWidget* VersionPage() const { return version_; }
    QWidget* PlatformPage() const { return platform_; }
    QWidget* OptionsPage() const { return options_; }
    QWidget* TitlePage() const { return title_; }

    // Copies the model into the controls of the four pages.
    void ShowGlobals();
    // Copies the controls into the model; a value that does not convert gets its error box
    // and keeps the model's value.
    void GatherScript();
    // The same without a word: each value that converts replaces the model's.
    void GatherQuietly(TScript& script) const;

    // The check box of option n (1 to 5).
    QCheckBox* OptionBox(int n) const;

    // What the controls of the four pages hold, edits not yet gathered included.
    struct TControls {
        QStringList Texts;
        std::array<bool, 5> Boxes{};
    };
    TControls Controls() const;
    // Puts the controls back as they were; no step is made.
    void PutControls(const TControls& controls);

    Ui::VersionPage* version;
    Ui::PlatformPage* platform;
    Ui::OptionsPage* options;
    Ui::TitlePage* title;

signals:
    // A step was undone or done again on this page: the window shows it.
    void ShowPage(QWidget* page);

private:
    class TFieldStep;
    class TBoxStep;

    void Watch(QLineEdit* edit, QWidget* page, const QString& what);
    void Watch(QCheckBox* box, QWidget* page, const QString& what);
    // Puts a text into an edit as a step's undo or redo does, keeping its record in step.
    void SetField(QLineEdit* edit, const QString& text);
    // The edits of the four pages that hold the script's values, in a fixed order.
    std::array<QLineEdit*, 10> Edits() const;

    std::unique_ptr<TScript>& script_;
    TSession& session_;
    QWidget* version_;
    QWidget* platform_;
    QWidget* options_;
    QWidget* title_;
    // Each watched edit's text as the history last knew it, and the count of the times it
    // lost its focus: typing merges into one step only within one stay in the field.
    struct TFieldState {
        QString text;
        int stay = 0;
    };
    QHash<const QLineEdit*, TFieldState> fields_;
    // Set while the history itself puts a text into an edit.
    bool settingField_ = false;
};
