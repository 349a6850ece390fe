#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

#include "TDialogs.h"
#include "TLevel.h"
#include "TOpcje.h"
#include "TScript.h"

class IAudioPlayer;
class IPrompts;
class IFileChoosers;
class QLineEdit;
class QCheckBox;
class TGlobalsPage;
class TLanguagesPage;
class TLevelsPage;
class TRecoveryStore;
class TSession;
class TSourcePage;
class TfrPliki;
class TfrPodrecznik;
struct TRecoveryCopy;

namespace Ui {
class Okno;
}

// The editor's main window: owns the script being edited and the directory settings, shows
// the script on six pages (the global values, the languages, the levels) and runs the
// script commands, the history commands, the paths dialog, the about box, the batch file
// and the audio preview.
class TOkno : public QMainWindow {
    Q_OBJECT

public:
    TOkno(IPrompts& prompts, IFileChoosers& files, QWidget* parent = nullptr);
    ~TOkno() override;

    // Shutdown: back to the start directory, then the settings are written. Reports its
    // own errors.
    void FormDestroy();

    // Copies the whole model into the pages (after Read and New).
    void ShowScript();
    // Copies the global controls (title camera, title level and track, note, options)
    // into the model.
    void GatherScript();
    // Sets every bound check box from its OptionFlags entry.
    void SyncOptionBoxes();
    // The enabling rules; once run by a timer at every tick, now after every command.
    void Timer1Timer();

    // The settings file in use, its whole path.
    QString SettingsFile() const;

    // Once the window shows: offers back the work an editor that did not end cleanly left
    // in this start folder.
    void OfferRecovery();
    // Reads a script named on the command line or dropped on the window, as Read reads the
    // file chosen, once the questions about unsaved work are settled.
    void OpenScript(const QString& fileName);
    bool LevelEdited() const;
    bool LanguageEdited() const;
    // The copy of the unsaved work that a crash would leave; nothing when all is saved.
    std::optional<TRecoveryCopy> RecoveryCopy();

    // The ticked state of the check box whose tag is n (1 to 20).
    std::array<bool, 21> OptionFlags{};
    std::array<QCheckBox*, 21> OptionBoxes{};
    std::unique_ptr<TScript> Script;
    std::unique_ptr<TOpcje> Opcje;
    TDialogs Dialogs;
    // The history of changes, whether the script is saved, the questions.
    std::unique_ptr<TSession> Session;
    std::unique_ptr<TRecoveryStore> Recovery;
    // The hidden player of the audio preview; tests put a fake in its place.
    std::unique_ptr<IAudioPlayer> mpSnd;

    Ui::Okno* ui;
    // The list of the files the script names that are missing or cannot be used; made
    // at the first check.
    TfrPliki* frPliki = nullptr;
    // The manual's window; made when first asked for.
    TfrPodrecznik* frPodrecznik = nullptr;
    // The pages, children of the page control.
    TGlobalsPage* Globals;
    TLanguagesPage* Languages;
    TLevelsPage* Levels;
    // The source memo's text, its typing and reading it back.
    TSourcePage* Source;

public slots:
    void Nowy1Click();
    void Czytaj1Click();
    void WczytajZTekstu1Click();  // Skrypt, Wczytaj z tekstu
    void Zapisz1Click();
    void opKompiluj();
    void Koniec1Click();
    void SprawdzPliki1Click();  // Skrypt, Sprawdź pliki
    void Cofnij1Click();        // Edycja, Cofnij
    void Ponow1Click();         // Edycja, Ponów
    void Opcje1Click();         // paths dialog
    void Pomoc1Click();         // about box
    void Podrecznik1Click();    // the manual (F1)
    void SpeedButton5Click();   // Buduj źródło
    void SpeedButton1Click();   // the title's track
    void SpeedButton4Click();   // the level's track

protected:
    // Exit: asks about unsaved work first; a clean exit removes the recovery copy.
    void closeEvent(QCloseEvent* event) override;
    // A script file dropped anywhere on the window is read, edits and memos included.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The settings read, and written: a file that cannot be read or written is told once,
    // with its path and the reason; one that cannot be read is never written over.
    void LoadSettings();
    bool SaveSettings(const TOpcje& settings);
    // The window's size, place, state and page, kept between runs in the user's settings.
    void RestoreWindow();
    void KeepWindow();
    void opUstal(int tag, bool checked);
    // Runs a command inside the guard, then applies the enabling rules.
    template <typename F>
    void Command(F&& f);
    void Compile();
    // Before Compile and Save replace the source memo's typing: read it back ("Tak"), let
    // it be replaced ("Nie"); false when the command stops.
    bool SettleSourceTyping();
    // "Wczytaj z tekstu" after the questions Read asks about the level group and the
    // language memo; false when it was called off or the text is no script.
    bool ReadBack();
    // True when the file was read; a file that is not a script gets the error box.
    bool ReadScript(const QString& fileName);
    bool ReadScriptText(const std::string& bytes);
    // After New and Read: the pages show the script, with a new, empty history.
    void StartAfresh();
    // Save; true when the script was written.
    bool SaveScript();
    // The questions asked before unsaved work would be dropped; each is false when the
    // user calls the command off (or its own save failed).
    bool SettleScript(bool* asked);
    bool SettleUnsavedWork(bool* scriptAsked = nullptr);
    // Before a step of the history is undone or done again: edits of the level group that
    // the step would overwrite are applied before Undo (and the step left for another
    // time) or dropped, and the language memo's edits that the step would leave with no
    // language are saved or dropped; false when the command is called off.
    bool SettleBeforeHistory(const class TScriptStep* step, bool redo);
    // The text Compile would make now, with no box and no change to the model.
    TLines QuietlyCompiled();
    // Runs `use` on the model with the global controls' values in it, as Compile would
    // gather them but with no box; the model gets its own values back afterwards.
    void WithGlobalsGathered(const std::function<void()>& use);
    // Checks the files of the model as it stands and shows what is wrong.
    void CheckFiles();
    // The file list made again from the model as it stands, where it is.
    void RefreshFileCheck();
    // The history moved: typing in the edits (but in `typedIn`, whose typing the step is)
    // is no longer theirs to undo.
    void ForgetFieldTyping(const QObject* typedIn);
    // Ctrl+Z or Ctrl+Y in a text field that has nothing of its own to undo or redo: the
    // history's.
    bool HandsKeyToHistory(QObject* watched, const class QKeyEvent* key) const;
    // The copy's work in place of the script being edited, unsaved; false when the copy
    // holds no script (which is told).
    bool Restore(const TRecoveryCopy& copy);
    // Plays the track whose number the edit holds; `badNumber` is the button's own message.
    void PlayTrack(const QLineEdit* edit, const QString& badNumber);

    IPrompts& prompts_;
    IFileChoosers& files_;
    QString openDir_;
    QString saveDir_;
    // The line of the source memo that the error being reported names; 0 for none.
    int errorLine_ = 0;
    // The settings file: whether it may be written, and whether a problem with it was told.
    bool settingsKept_ = true;
    bool settingsTold_ = false;
};
