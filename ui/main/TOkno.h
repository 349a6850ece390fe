#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "TChangeTracker.h"
#include "TLevel.h"
#include "TOpcje.h"
#include "TScript.h"

class IAudioPlayer;
class IPrompts;
class IFileChoosers;
class QLineEdit;
class QCheckBox;
class TfrOpcje;
class TfrLayer;
class TfrCamera;
class TfrInne;
class TfrItem;
class TfrNewLang;
class TfrInfo;
class TRecoveryStore;
struct TRecoveryCopy;

// The dialog forms the main window opens; they live as long as it does.
struct TDialogs {
    TfrOpcje* frOpcje = nullptr;
    TfrLayer* frLayer = nullptr;
    TfrCamera* frCamera = nullptr;
    TfrInne* frInne = nullptr;
    TfrItem* frItem = nullptr;
    TfrNewLang* frNewLang = nullptr;
    TfrInfo* frInfo = nullptr;
};

namespace Ui {
class Okno;
}

// The editor's main window: owns the script being edited and the directory settings,
// shows the script in the controls of six pages and runs the script commands.
class TOkno : public QMainWindow {
    Q_OBJECT

public:
    TOkno(IPrompts& prompts, IFileChoosers& files, QWidget* parent = nullptr);
    ~TOkno() override;

    // Shutdown: back to the start directory, then the settings are written. Reports its
    // own errors.
    void FormDestroy();

    // Copies the model into the global controls and refills the lists and combo boxes.
    void ShowScript();
    // Copies the global controls (title camera, title level and track, note, options)
    // into the model.
    void GatherScript();
    // Sets every bound check box from its OptionFlags entry.
    void SyncOptionBoxes();
    // Copies CurrentLevel into the level controls.
    void ShowLevel();
    // The enabling rules; once run by a timer at every tick, now after every command.
    void Timer1Timer();

    // Once the window shows: offers back the work an editor that did not end cleanly left
    // in this start folder.
    void OfferRecovery();
    // Reads a script named on the command line or dropped on the window, as Read reads the
    // file chosen, once the questions about unsaved work are settled.
    void OpenScript(const QString& fileName);
    // The level group shows values that CurrentLevel does not hold.
    bool LevelEdited() const;
    // The language memo holds text that was neither loaded nor saved.
    bool LanguageEdited() const;
    // The copy of the unsaved work that a crash would leave; nothing when all is saved.
    std::optional<TRecoveryCopy> RecoveryCopy();

    // The ticked state of the check box whose tag is n (1 to 20).
    std::array<bool, 21> OptionFlags{};
    std::array<QCheckBox*, 21> OptionBoxes{};
    std::unique_ptr<TScript> Script;
    TLevel* CurrentLevel = nullptr;
    TLanguage* CurrentLanguage = nullptr;
    std::unique_ptr<TOpcje> Opcje;
    TDialogs Dialogs;
    // Whether the script holds changes since it was last read, started or saved.
    TChangeTracker Changes;
    std::unique_ptr<TRecoveryStore> Recovery;
    // The hidden player of the audio preview; tests put a fake in its place.
    std::unique_ptr<IAudioPlayer> mpSnd;

    Ui::Okno* ui;

public slots:
    void Nowy1Click();
    void Czytaj1Click();
    void Zapisz1Click();
    void opKompiluj();
    void Koniec1Click();
    void LevelSelect(int index);
    void SpeedButton9Click();   // Zastosuj
    void SpeedButton10Click();  // Odwołaj
    void SpeedButton2Click();   // Dodaj
    void spDelClick();          // Usuń
    void Opcje1Click();         // paths dialog
    void Pomoc1Click();         // about box
    void SpeedButton11Click();  // Kolor nieba
    void SpeedButton12Click();  // Obraz widoku
    void SpeedButton8Click();   // Inne
    void cbLangChange(int index);
    void spSaveLangClick();     // Zapisz
    void spDellangClick();      // Usuń
    void SpeedButton13Click();  // Dodaj
    void SpeedButton5Click();   // Buduj źródło
    void SpeedButton1Click();   // the title's track
    void SpeedButton4Click();   // the level's track

public:
    // Refills cbLang from the model; no entry stays selected.
    void FillLanguages();
    // The current language's file: the script directory and the file name.
    QString LanguagePath() const;

protected:
    // Exit: asks about unsaved work first; a clean exit removes the recovery copy.
    void closeEvent(QCloseEvent* event) override;
    // A script file dropped anywhere on the window is read, edits and memos included.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void opUstal(int tag, bool checked);
    // Runs a command inside the guard, then applies the enabling rules.
    template <typename F>
    void Command(F&& f);
    void Compile();
    // True when the file was read; a file that is not a script gets the error box.
    bool ReadScript(const QString& fileName);
    bool ReadScriptText(const std::string& bytes);
    void SaveMemo(const QString& fileName);
    // Save; true when the script was written.
    bool SaveScript();
    void ApplyLevel();
    void SaveLanguage();
    // The questions asked before unsaved work would be dropped; each is false when the
    // user calls the command off (or its own save failed).
    // "Tak" runs `keep`, whose result it returns; "Nie" goes on; "Anuluj" calls it off.
    bool AskBeforeDropping(const QString& question, const std::function<bool()>& keep);
    bool SettleLevelEdits();
    bool SettleLanguageEdits();
    bool SettleScript(bool* asked);
    bool SettleUnsavedWork(bool* scriptAsked = nullptr);
    // The text Compile would make now, with no box and no change to the model.
    TLines QuietlyCompiled();
    void Restore(const TRecoveryCopy& copy);
    // Plays the track whose number the edit holds; `badNumber` is the button's own message.
    void PlayTrack(const QLineEdit* edit, const QString& badNumber);

    IPrompts& prompts_;
    IFileChoosers& files_;
    // A language taken out of the list stays current, and so alive, until another is chosen.
    std::unique_ptr<TLanguage> removedLanguage_;
    QString openDir_;
    QString saveDir_;
    // The language memo's text as last loaded or saved; nothing when it matches no file.
    std::optional<QString> languageSaved_ = QString();
    // What the combo boxes showed before the user's choice, for a choice called off.
    int levelChoice_ = -1;
    int languageChoice_ = -1;
};
