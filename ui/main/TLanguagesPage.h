#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "TDialogs.h"
#include "TFileWatch.h"
#include "TRecoveryStore.h"

struct TLanguage;
class TFileBar;
class TOpcje;
class TScript;
class TSession;

namespace Ui {
class LanguagesPage;
}

// The "Języki" page: the script's language list, and the text of one language's file,
// which is edited here outside the model. Adding and removing a language are steps of the
// session's history; the memo's text is saved to its file by "Zapisz".
class TLanguagesPage : public QWidget {
    Q_OBJECT

public:
    TLanguagesPage(std::unique_ptr<TScript>& script, std::unique_ptr<TOpcje>& opcje,
                   TSession& session, TDialogs& dialogs, QWidget* parent = nullptr);
    ~TLanguagesPage() override;

    // The language whose file the memo shows; it may have been taken out of the list.
    TLanguage* CurrentLanguage = nullptr;

    // Refills cbLang from the model; no entry stays selected.
    void FillLanguages();
    // Read and New: no language is current and the combo box shows the new list.
    void Forget();
    // The current language's file: the script directory and the file name.
    QString LanguagePath() const;
    // The memo holds text that was neither loaded nor saved.
    bool LanguageEdited() const;
    // Asks "Zapisać zmiany w pliku języka ?" when the memo holds unsaved text; false when
    // the user calls the command off.
    bool SettleLanguageEdits();
    // "Zapisz": the memo written to the language's file, its version before kept beside it;
    // false when nothing was written (no language, or the user would not save without
    // the backup).
    bool SaveLanguage();
    void ApplyEnablingRules();

    // The memo's unsaved text, for the recovery copy; nothing when all is saved.
    std::optional<TRecoveryCopy::Language> MemoCopy() const;
    // Makes the copy's language current (as a removed one when the list no longer holds
    // it) and shows the text in the memo, unsaved.
    void RestoreMemo(const TRecoveryCopy::Language& memo);

    // The language chosen: its place in the list (-1 for none, or one taken out of the
    // list) and its file.
    struct TView {
        int Index = -1;
        std::string FileName;
    };
    TView View() const;
    // After the script was replaced under the page: the list shows it, and the language is
    // chosen again when the list holds the same file at that place. The memo keeps its text.
    void PutView(const TView& view);

    // The current language's file, watched for changes by other programs, and its bar.
    TFileWatch& Watch() { return watch_; }
    TFileBar* Bar() const { return bar_; }

    Ui::LanguagesPage* ui;

public slots:
    void cbLangChange(int index);
    void spSaveLangClick();     // Zapisz
    void spDellangClick();      // Usuń
    void SpeedButton13Click();  // Dodaj

signals:
    // A step was undone or done again here: the window shows the page.
    void ShowPage(QWidget* page);
    // The memo's text was saved to its file.
    void MemoSaved();

private:
    class TAddStep;
    class TRemoveStep;

    // Makes the language, which the list holds, current; a removed one is let go.
    void Adopt(TLanguage* language);
    // The current language is one taken out of the list, with these values.
    bool IsRemoved(const TLanguage& language) const;
    // The memo shows the file's text, which the editor read or wrote as these bytes.
    void Opened(const QString& file, const std::string& bytes);
    // The bar's "Wczytaj ponownie" and "Pokaż zmiany".
    void Reload();
    void Compare();

    std::unique_ptr<TScript>& script_;
    std::unique_ptr<TOpcje>& opcje_;
    TSession& session_;
    TDialogs& dialogs_;
    // A language taken out of the list stays current, and so alive, until another is chosen.
    std::unique_ptr<TLanguage> removedLanguage_;
    // The memo's text as last loaded or saved; nothing when it matches no file.
    std::optional<QString> languageSaved_ = QString();
    int languageChoice_ = -1;
    TFileWatch watch_;
    TFileBar* bar_;
};
