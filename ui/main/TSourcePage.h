#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "LineList.h"
#include "TFileWatch.h"

class TGlobalsPage;
class TLanguagesPage;
class TLevelsPage;
class TScript;
class TSession;
class TSourceMemo;
class TFileBar;

// The source memo as a view of the script, beside the pages: the text Read, Compile, Save
// or "Wczytaj z tekstu" last put there, whether the user has typed over it since (unsaved
// work, like a step not saved), and reading the typed text back into the script as one
// step of the history.
class TSourcePage : public QObject {
    Q_OBJECT

public:
    TSourcePage(TSourceMemo& memo, std::unique_ptr<TScript>& script, TSession& session,
                TGlobalsPage& globals, TLevelsPage& levels, TLanguagesPage& languages,
                QObject* parent = nullptr);
    ~TSourcePage() override;

    // A command's text in the memo: it holds no typing afterwards.
    void Show(const QString& text);
    void Show(const TLines& lines);
    // The memo's text as it stands is what the script was last given (New).
    void TakeAsShown();
    // The memo holds typing that no command has read back or replaced.
    bool HoldsTyping() const;
    // The memo's text as the bytes of a script file, CR LF after every line.
    std::string Bytes() const;
    // Text a recovery copy kept: shown as typing not yet read back.
    void ShowTyped(const std::string& bytes);

    // Reads the memo's text into the script as one step: the pages show the script read,
    // with the note kept as "Uwaga" holds it and the level and the language chosen where
    // they still are. A text that is no script gets the error box and false; an error the
    // reader finds on a line is thrown, naming it, with the script left as it was.
    bool ReadBack();

    // Asks before the memo's text replaces the file: "Tak", "Nie", or "Pokaż zmiany" with
    // the window of what would change; true when the file is to be replaced. A file that
    // changed on disk since the editor read or saved it (`changed`, or the file watched
    // that differs now) is asked about as such.
    bool ConfirmReplace(const QString& fileName, bool changed = false);

    // The file the script was read from or saved to, with the bytes the editor read or
    // wrote: watched from now on for changes made by other programs, told by the bar.
    void Opened(const QString& file, const std::string& bytes);
    // No file is open (New, a recovery copy restored).
    void Closed();
    TFileWatch& Watch() { return watch_; }
    TFileBar* Bar() const { return bar_; }

signals:
    // The memo turned to hold typing, or no longer holds any.
    void TypingChanged(bool typed);

private:
    class TReadBackStep;
    struct TWindowView;
    // The bar's "Wczytaj ponownie": the file read as Read reads it, as a step, after which
    // the script counts as saved.
    void Reload();
    // The bar's "Pokaż zmiany": the file on disk against the memo's text.
    void Compare();
    TWindowView View(bool withMemo = false) const;
    void PutView(const TWindowView& view);

    TSourceMemo& memo_;
    std::unique_ptr<TScript>& script_;
    TSession& session_;
    TGlobalsPage& globals_;
    TLevelsPage& levels_;
    TLanguagesPage& languages_;
    TFileWatch watch_;
    TFileBar* bar_;
};
