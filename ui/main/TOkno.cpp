#include "TOkno.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMimeData>
#include <QScopeGuard>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include "Backup.h"
#include "Codecs.h"
#include "CommandGuard.h"
#include "Errors.h"
#include "FileCheck.h"
#include "FileChoosers.h"
#include "FileSystem.h"
#include "IAudioPlayer.h"
#include "Paths.h"
#include "Prompts.h"
#include "TGlobalsPage.h"
#include "TLanguagesPage.h"
#include "TLevelsPage.h"
#include "TRecoveryStore.h"
#include "TSession.h"
// Windows plays tracks through its own sound service; elsewhere libsndfile and Qt
// Multimedia play them.
#ifdef Q_OS_WIN
#include "TWinSoundPlayer.h"
using TAudioPlayer = TWinSoundPlayer;
#else
#include "TSoundPlayer.h"
using TAudioPlayer = TSoundPlayer;
#endif
#include "TSourceMemo.h"
#include "TSourcePage.h"
#include "Texts.h"
#include "TfrInfo.h"
#include "TfrOpcje.h"
#include "TfrPliki.h"
#include "TfrPodrecznik.h"
#include "ui_LanguagesPage.h"
#include "ui_LevelsPage.h"
#include "ui_Okno.h"
#include "ui_OptionsPage.h"
#include "ui_TitlePage.h"
#include "ui_VersionPage.h"

namespace {

// The one local file a drag carries; empty for anything else.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The model's values that the global controls edit.
struct TGlobals {
    TCamera TitleCamera;
    std::string TitleLevel;
    std::uint16_t TitleTrack = 0;
    ShortString<255> Note;
    bool LoadSave = false;
    bool TitleOption = false;
    bool PlayAnyLevel = false;
    bool FlyCheat = false;
    bool DemoDisc = false;

    static TGlobals Of(const TScript& s) {
        return {s.TitleCamera, s.TitleLevel, s.TitleTrack, s.Note, s.LoadSave,
                s.TitleOption, s.PlayAnyLevel, s.FlyCheat, s.DemoDisc};
    }
    void Into(TScript& s) const {
        s.TitleCamera = TitleCamera;
        s.TitleLevel = TitleLevel;
        s.TitleTrack = TitleTrack;
        s.Note = Note;
        s.LoadSave = LoadSave;
        s.TitleOption = TitleOption;
        s.PlayAnyLevel = PlayAnyLevel;
        s.FlyCheat = FlyCheat;
        s.DemoDisc = DemoDisc;
    }
};

}  // namespace

TOkno::TOkno(IPrompts& prompts, IFileChoosers& files, QWidget* parent)
    : QMainWindow(parent),
      mpSnd(std::make_unique<TAudioPlayer>()),
      ui(new Ui::Okno),
      prompts_(prompts),
      files_(files) {
    ui->setupUi(this);
    Session = std::make_unique<TSession>(prompts_, this);

    Globals = new TGlobalsPage(Script, *Session, this);
    Languages = new TLanguagesPage(Script, Opcje, *Session, Dialogs, ui->PageControl1);
    Levels = new TLevelsPage(Script, *Session, Dialogs, ui->PageControl1);
    ui->PageControl1->addTab(Globals->VersionPage(), QStringLiteral("Wersja"));
    ui->PageControl1->addTab(Globals->PlatformPage(), QStringLiteral("Platworma"));
    ui->PageControl1->addTab(Languages, QStringLiteral("Języki"));
    ui->PageControl1->addTab(Globals->OptionsPage(), QStringLiteral("Opcje"));
    ui->PageControl1->addTab(Globals->TitlePage(), QStringLiteral("Menu"));
    ui->PageControl1->addTab(Levels, QStringLiteral("Plansze"));
    ui->PageControl1->setCurrentWidget(Levels);
    Source = new TSourcePage(*ui->mnText, Script, *Session, *Globals, *Levels, *Languages, this);
    connect(Source, &TSourcePage::TypingChanged, Session.get(), &TSession::SetTyped);
    for (QObject* page : {static_cast<QObject*>(Globals), static_cast<QObject*>(Languages),
                          static_cast<QObject*>(Levels)})
        connect(page, SIGNAL(ShowPage(QWidget*)), ui->PageControl1, SLOT(setCurrentWidget(QWidget*)));

    QStyle* s = style();
    ui->SpeedButton5->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->SpeedButton6->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    ui->SpeedButton7->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    // Larger than designed, the room goes to what holds text: the source memo most, then
    // the pages, where the memos and lists take it and the forms keep their sizes.
    ui->MainLayout->setStretch(0, 3);
    ui->MainLayout->setStretch(1, 2);
    ui->LeftColumn->setStretch(0, 1);
    ui->LeftColumn->setStretch(1, 0);
    // The three command buttons stay together at the left of their group.
    ui->GroupBox7Layout->setColumnStretch(2, 1);

    connect(ui->Nowy1, &QAction::triggered, this, &TOkno::Nowy1Click);
    connect(ui->Czytaj1, &QAction::triggered, this, &TOkno::Czytaj1Click);
    connect(ui->WczytajZTekstu1, &QAction::triggered, this, &TOkno::WczytajZTekstu1Click);
    connect(ui->Zapisz1, &QAction::triggered, this, &TOkno::Zapisz1Click);
    connect(ui->Koniec1, &QAction::triggered, this, &TOkno::Koniec1Click);
    connect(ui->SpeedButton6, &QToolButton::clicked, this, &TOkno::opKompiluj);
    connect(ui->SpeedButton7, &QToolButton::clicked, this, &TOkno::Koniec1Click);
    connect(ui->Opcje1, &QAction::triggered, this, &TOkno::Opcje1Click);
    connect(ui->Pomoc1, &QAction::triggered, this, &TOkno::Pomoc1Click);
    connect(ui->Podrecznik1, &QAction::triggered, this, &TOkno::Podrecznik1Click);
    connect(ui->SprawdzPliki1, &QAction::triggered, this, &TOkno::SprawdzPliki1Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &TOkno::SpeedButton5Click);
    connect(Globals->title->SpeedButton1, &QToolButton::clicked, this, &TOkno::SpeedButton1Click);
    connect(Levels->ui->SpeedButton4, &QToolButton::clicked, this, &TOkno::SpeedButton4Click);

    // The history: each item names its step and is there only when there is one. Inside a
    // text field the field's own typing is undone first, as in any edit.
    ui->Cofnij1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    ui->Ponow1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Levels by the keyboard, from any page: the search field, the previous and next level.
    const auto onLevels = [this](QKeySequence keys, std::function<void()> act) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, act] {
            ui->PageControl1->setCurrentWidget(Levels);
            act();
        });
    };
    onLevels(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        Levels->ui->edFind->setFocus();
        Levels->ui->edFind->selectAll();
    });
    onLevels(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { Levels->ChooseNearby(-1); });
    onLevels(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { Levels->ChooseNearby(+1); });
    connect(ui->Cofnij1, &QAction::triggered, this, &TOkno::Cofnij1Click);
    connect(ui->Ponow1, &QAction::triggered, this, &TOkno::Ponow1Click);
    QUndoStack& stack = Session->Stack();
    const auto name = [this, &stack] {
        ui->Cofnij1->setText(stack.canUndo() ? QStringLiteral("&Cofnij: %1").arg(stack.undoText())
                                             : QStringLiteral("&Cofnij"));
        ui->Ponow1->setText(stack.canRedo() ? QStringLiteral("&Ponów: %1").arg(stack.redoText())
                                            : QStringLiteral("&Ponów"));
        ui->Cofnij1->setEnabled(stack.canUndo());
        ui->Ponow1->setEnabled(stack.canRedo());
    };
    connect(&stack, &QUndoStack::indexChanged, this, name);
    connect(&stack, &QUndoStack::cleanChanged, this, name);
    name();

    QCheckBox* boxes[] = {Globals->OptionBox(1), Globals->OptionBox(2), Globals->OptionBox(3),
                          Globals->OptionBox(4), Globals->OptionBox(5), Levels->ui->CheckBox6,
                          Levels->ui->CheckBox7,  Levels->ui->CheckBox8,  Levels->ui->CheckBox9,
                          Levels->ui->CheckBox10};
    for (int tag = 1; tag <= 10; ++tag)
        connect(boxes[tag - 1], &QCheckBox::toggled, this,
                [this, tag](bool checked) { opUstal(tag, checked); });

    connect(Session.get(), &TSession::ChangedStateChanged, this, &QWidget::setWindowModified);
    connect(Session.get(), &TSession::CommandEnded, this, &TOkno::Timer1Timer);
    connect(Session.get(), &TSession::CommandEnded, this, [this] {
        if (errorLine_ > 0) ui->mnText->GoToLine(std::exchange(errorLine_, 0));
    });

    // Edits and memos take dropped text themselves; a dropped file is the window's. They
    // also hand Ctrl+Z and Ctrl+Y to the history when they have nothing of their own to
    // undo or redo.
    setAcceptDrops(true);
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>()) {
        m->installEventFilter(this);
        m->viewport()->installEventFilter(this);
    }
    connect(Session.get(), &TSession::Moved, this, [this](const QObject* typedIn, bool structure) {
        ForgetFieldTyping(typedIn);
        // The file list's rows name levels and languages by their places, which the step
        // may have changed: they are checked again before a row leads anywhere.
        if (structure && frPliki && frPliki->isVisible() && !frPliki->IsOutOfDate()) {
            frPliki->MarkOutOfDate();
            QTimer::singleShot(0, this, [this] {
                if (frPliki && frPliki->isVisible() && frPliki->IsOutOfDate()) Command([this] { RefreshFileCheck(); });
            });
        }
    });

    FormCreate();
    Timer1Timer();
    // The designed size is the smallest; the user's own size, place and page come back.
    adjustSize();
    setMinimumSize(size());
    RestoreWindow();
}

namespace {

// The user's own settings of the window, apart from the designer's folder: an INI file in
// the user's configuration folder on every system.
std::unique_ptr<QSettings> WindowSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("daro-editor"), QStringLiteral("daro-editor"));
}

const QString GeometryKey = QStringLiteral("okno/geometria");
const QString PageKey = QStringLiteral("okno/strona");

}  // namespace

void TOkno::RestoreWindow() {
    const auto settings = WindowSettings();
    // A place on a screen that is gone is moved onto one that is there.
    const QByteArray geometry = settings->value(GeometryKey).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    bool ok = false;
    const int page = settings->value(PageKey).toInt(&ok);
    if (ok && page >= 0 && page < ui->PageControl1->count()) ui->PageControl1->setCurrentIndex(page);
}

void TOkno::KeepWindow() {
    const auto settings = WindowSettings();
    settings->setValue(GeometryKey, saveGeometry());
    settings->setValue(PageKey, ui->PageControl1->currentIndex());
}

TOkno::~TOkno() {
    // The history's last signals, sent as it is cleared on its way out, must not reach the
    // controls, which go first.
    Session->Stack().disconnect(this);
    Session->disconnect(this);
    delete ui;
}

template <typename F>
void TOkno::Command(F&& f) {
    Session->Run(std::forward<F>(f));
}

void TOkno::FormCreate() {
    Script = std::make_unique<TScript>();
    // The settings store exists whatever the file holds: a damaged opcje.dat is reported
    // once, the store keeps what was read and is written whole at shutdown.
    Opcje = std::make_unique<TOpcje>("opcje.dat", TOpcje::Deferred{});
    LoadSettings();
    OptionBoxes.fill(nullptr);
    QCheckBox* boxes[] = {Globals->OptionBox(1), Globals->OptionBox(2), Globals->OptionBox(3),
                          Globals->OptionBox(4), Globals->OptionBox(5), Levels->ui->CheckBox6,
                          Levels->ui->CheckBox7,  Levels->ui->CheckBox8,  Levels->ui->CheckBox9,
                          Levels->ui->CheckBox10};
    for (int tag = 1; tag <= 10; ++tag) OptionBoxes[tag] = boxes[tag - 1];
    // The settings hold code page 1250 text, as on the system the file comes from.
    openDir_ = ToQ(Opcje->ScriptDir.view());
    saveDir_ = openDir_;
    Levels->CurrentLevel = nullptr;
    Languages->CurrentLanguage = nullptr;

    // The recovery copy follows every step, the level group's edits and the language memo;
    // back where it was saved, nothing is kept.
    Recovery = std::make_unique<TRecoveryStore>(TRecoveryStore::DefaultFolder(), StartDir,
                                                [this] { return RecoveryCopy(); });
    connect(Session.get(), &TSession::Changed, Recovery.get(), &TRecoveryStore::Schedule);
    connect(Session.get(), &TSession::ChangedStateChanged, Recovery.get(), [this](bool changed) {
        if (!changed) Recovery->WriteNow();
    });
    connect(Levels, &TLevelsPage::GroupEdited, Recovery.get(), &TRecoveryStore::Schedule);
    connect(Languages->ui->mnLang, &QPlainTextEdit::textChanged, Recovery.get(), &TRecoveryStore::Schedule);
    connect(ui->mnText, &QPlainTextEdit::textChanged, Recovery.get(), [this] {
        if (Source->HoldsTyping()) Recovery->Schedule();
    });
    connect(Languages, &TLanguagesPage::MemoSaved, Recovery.get(), &TRecoveryStore::WriteNow);
    // Told once a run; the copy is tried again at the next change.
    connect(Recovery.get(), &TRecoveryStore::WriteFailed, this,
            [this](const QString& message) { prompts_.Error(this, message); });
}

void TOkno::FormDestroy() {
    RunGuarded(this, prompts_, [this] {
        SetCurrentDir(StartDir);
        Script.reset();
        if (Opcje) {
            const auto opcje = std::move(Opcje);
            SaveSettings(*opcje);
        }
    });
}

namespace {

// A bare name stands for the file in the start folder, where the editor keeps it.
QString SettingsPath(const TOpcje& settings) {
    return QDir::toNativeSeparators(QDir(PathText(StartDir)).absoluteFilePath(PathText(settings.FileName)));
}

}  // namespace

QString TOkno::SettingsFile() const { return SettingsPath(*Opcje); }

void TOkno::LoadSettings() {
    QString problem;
    try {
        Opcje->Load(true);
    } catch (const EFOpenError& e) {
        // There but not to be read: never written over with empty directories.
        settingsKept_ = false;
        problem = QStringLiteral("%1\nUstawienia z tego uruchomienia nie zostaną w nim zapisane.").arg(ErrorMessage(e));
    } catch (const std::exception& e) {
        // Damaged: what was read is kept, and written whole at shutdown.
        problem = ErrorMessage(e);
    }
    if (problem.isEmpty()) return;
    settingsTold_ = true;
    const QString message = QStringLiteral("Nie można odczytać ustawień z pliku \"%1\":\n%2").arg(SettingsFile(), problem);
    QTimer::singleShot(0, this, [this, message] { prompts_.Error(this, message); });
}

bool TOkno::SaveSettings(const TOpcje& settings) {
    if (!settingsKept_) return false;
    try {
        settings.Save();
        return true;
    } catch (const std::exception& e) {
        // Told once a run: a read-only opcje.dat stays as it is, and says so once.
        if (!std::exchange(settingsTold_, true))
            prompts_.Error(this, QStringLiteral("Nie można zapisać ustawień w pliku \"%1\":\n%2")
                                     .arg(SettingsPath(settings), ErrorMessage(e)));
        return false;
    }
}

void TOkno::ShowScript() {
    // The list of files was made for the script shown before: its rows name other levels.
    if (frPliki) frPliki->close();
    Globals->ShowGlobals();
    Languages->FillLanguages();
    Levels->FillLevels();
}

void TOkno::SyncOptionBoxes() {
    for (int n = 1; n <= 20; ++n)
        if (OptionBoxes[n]) OptionBoxes[n]->setChecked(OptionFlags[n]);
}

void TOkno::opUstal(int tag, bool checked) { OptionFlags[tag] = checked; }

void TOkno::GatherScript() { Globals->GatherScript(); }

bool TOkno::LevelEdited() const { return Levels->LevelEdited(); }

bool TOkno::LanguageEdited() const { return Languages->LanguageEdited(); }

void TOkno::StartAfresh() {
    Levels->Forget();
    Languages->Forget();
    ShowScript();
    Session->StartAfresh();
    // Work dropped on purpose is not offered back after a crash.
    Recovery->WriteNow();
}

void TOkno::Nowy1Click() {
    Command([this] {
        // The question about saving the script stands in for "are you sure".
        bool asked = false;
        if (!SettleUnsavedWork(&asked)) return;
        if (!asked && !prompts_.Question(this, QStringLiteral("Jesteś pewien ?"))) return;
        Script->Reset();
        StartAfresh();
        // The memo keeps its text, which is now what the script was last given, and no
        // file is open.
        Source->TakeAsShown();
        Source->Closed();
    });
}

void TOkno::Czytaj1Click() {
    Command([this] {
        if (!SettleUnsavedWork()) return;
        const auto fileName = files_.OpenFile(this, openDir_);
        if (!fileName) return;
        ReadScript(*fileName);
    });
}

bool TOkno::ReadScript(const QString& fileName) {
    // The file is read once: the model and the source memo come from the same bytes.
    const std::string bytes = ReadFileBytes(PathBytes(fileName));
    if (!ReadScriptText(bytes)) return false;
    Source->Opened(fileName, bytes);
    return true;
}

bool TOkno::ReadScriptText(const std::string& bytes) {
    if (!IsScriptText(bytes)) {
        prompts_.Error(this, QStringLiteral("Nieprawidłowy plik skryptu !"));
        return false;
    }
    // Read into a fresh script: a failed read leaves the one being edited as it was.
    // The reader sets every scalar field, so a fresh script ends as a reset one would.
    auto fresh = std::make_unique<TScript>();
    try {
        fresh->ReadFromText(bytes);
    } catch (const EError& e) {
        // The text the error names a line of is shown, and that line once the report is
        // closed; the script being edited stays as it was.
        if (e.Line() > 0) {
            Source->Show(SplitLines(bytes));
            errorLine_ = e.Line();
        }
        throw;
    }
    Source->Show(SplitLines(bytes));
    Script = std::move(fresh);
    StartAfresh();
    return true;
}

void TOkno::Compile() {
    GatherScript();
    TLines lines;
    Script->BuildText(lines);
    Source->Show(lines);
}

void TOkno::opKompiluj() {
    Command([this] {
        if (SettleSourceTyping()) Compile();
    });
}

void TOkno::WczytajZTekstu1Click() {
    Command([this] { ReadBack(); });
}

bool TOkno::ReadBack() {
    if (!Levels->SettleLevelEdits() || !Languages->SettleLanguageEdits()) return false;
    try {
        return Source->ReadBack();
    } catch (const EError& e) {
        // Reported by the command's guard; then the cursor goes to the line.
        errorLine_ = e.Line();
        throw;
    }
}

bool TOkno::SettleSourceTyping() {
    if (!Source->HoldsTyping()) return true;
    switch (prompts_.YesNoCancel(this, QStringLiteral("Tekst źródła zmieniono ręcznie. Wczytać go do skryptu ?"))) {
        case TAnswer::Yes:
            return ReadBack();
        case TAnswer::No:
            return true;
        case TAnswer::Cancel:
            break;
    }
    return false;
}

void TOkno::Zapisz1Click() {
    Command([this] { SaveScript(); });
}

bool TOkno::SaveScript() {
    if (!SettleSourceTyping()) return false;
    GatherScript();
    Compile();
    auto fileName = files_.SaveFile(this, saveDir_);
    if (!fileName) return false;
    // Only the file's own name decides whether it has an extension.
    if (!QFileInfo(*fileName).fileName().contains(u'.')) *fileName += QStringLiteral(".txt");
    // Asked here, about the file that will really be written: a dialog of the desktop
    // completes the name only after it has asked about the name as typed. Just before the
    // write the file must still be what the user was asked about: another program may
    // have written it while a question was open.
    for (bool changedWhileAsked = false; QFileInfo::exists(*fileName); changedWhileAsked = true) {
        const TFileStamp asked = TFileStamp::OnDisk(*fileName);
        if (!Source->ConfirmReplace(*fileName, changedWhileAsked) || !KeepPreviousVersion(prompts_, this, *fileName))
            return false;
        if (TFileStamp::OnDisk(*fileName).SameBytes(asked)) break;
    }
    const TLines lines = MemoLines(ui->mnText->toPlainText());
    SaveLines(PathBytes(*fileName), lines);
    Source->Opened(*fileName, JoinLines(lines));
    Session->MarkSaved();
    // What is still unsaved (the language memo, the level group) stays in the copy.
    Recovery->WriteNow();
    return true;
}


void TOkno::Koniec1Click() { close(); }

bool TOkno::SettleBeforeHistory(const TScriptStep* step, bool redo) {
    if (!step) return false;
    if (step->TouchesLevels() && Levels->LevelEdited()) {
        if (redo) {
            // Applied, the edits would be a new step, and a new step deletes the very step
            // the user asked to do again: they can only be dropped.
            if (!prompts_.DiscardQuestion(this, QStringLiteral("Porzucić zmiany planszy ?"))) return false;
            Levels->ShowLevel();
        } else {
            switch (prompts_.YesNoCancel(this, QStringLiteral("Zastosować zmiany planszy ?"))) {
                case TAnswer::Yes:
                    // Applied, the edits are the newest step; the one named in the menu waits.
                    Levels->SpeedButton9Click();
                    return false;
                case TAnswer::No:
                    Levels->ShowLevel();
                    break;
                case TAnswer::Cancel:
                    return false;
            }
        }
    }
    // With the list empty no language is current, and the memo's text would go unasked.
    if (step->EmptiesLanguages(!redo) && !Languages->SettleLanguageEdits()) return false;
    return true;
}

void TOkno::Cofnij1Click() {
    Command([this] {
        if (SettleBeforeHistory(Session->NextUndo(), false)) Session->Undo();
    });
}

void TOkno::Ponow1Click() {
    Command([this] {
        if (SettleBeforeHistory(Session->NextRedo(), true)) Session->Redo();
    });
}

void TOkno::OpenScript(const QString& fileName) {
    Command([this, &fileName] {
        if (!SettleUnsavedWork()) return;
        ReadScript(fileName);
    });
}

void TOkno::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TOkno::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // Questions and the reading itself wait until the drag has ended.
    QTimer::singleShot(0, this, [this, file] { OpenScript(file); });
}

void TOkno::ForgetFieldTyping(const QObject* typedIn) {
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e == typedIn || (!e->isUndoAvailable() && !e->isRedoAvailable())) continue;
        // Setting the text clears the edit's own history; the cursor and the selection
        // stay where the user left them.
        const int cursor = e->cursorPosition();
        const int start = e->selectionStart();
        const int length = e->selectionLength();
        const QSignalBlocker quiet(e);
        e->setText(e->text());
        if (start >= 0 && length > 0) {
            if (cursor == start)
                e->setSelection(start + length, -length);
            else
                e->setSelection(start, length);
        } else {
            e->setCursorPosition(cursor);
        }
    }
}

bool TOkno::HandsKeyToHistory(QObject* watched, const QKeyEvent* key) const {
    const QKeySequence keys(key->keyCombination());
    const bool undo = ui->Cofnij1->shortcuts().contains(keys);
    const bool redo = ui->Ponow1->shortcuts().contains(keys);
    if (!undo && !redo) return false;
    if (const auto* e = qobject_cast<QLineEdit*>(watched))
        return e->isReadOnly() || !(undo ? e->isUndoAvailable() : e->isRedoAvailable());
    if (const auto* m = qobject_cast<QPlainTextEdit*>(watched))
        return m->isReadOnly() ||
               !(undo ? m->document()->isUndoAvailable() : m->document()->isRedoAvailable());
    return false;
}

bool TOkno::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // A text field claims Ctrl+Z even with nothing to undo; then the key is the
            // window's, and its shortcut runs "Cofnij".
            if (HandsKeyToHistory(watched, static_cast<QKeyEvent*>(event))) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DroppedFile(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (DroppedFile(drop->mimeData()).isEmpty()) break;
            dropEvent(drop);
            return true;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOkno::closeEvent(QCloseEvent* event) {
    bool settled = false;
    Command([this, &settled] { settled = SettleUnsavedWork(); });
    if (!settled) {
        event->ignore();
        return;
    }
    KeepWindow();
    Recovery->Remove();
    event->accept();
}

bool TOkno::SettleScript(bool* asked) {
    if (!Session->IsChanged()) return true;
    if (asked) *asked = true;
    return Session->AskBeforeDropping(QStringLiteral("Zapisać zmiany w skrypcie ?"),
                                      [this] { return SaveScript(); });
}

bool TOkno::SettleUnsavedWork(bool* scriptAsked) {
    return Levels->SettleLevelEdits() && Languages->SettleLanguageEdits() && SettleScript(scriptAsked);
}

void TOkno::WithGlobalsGathered(const std::function<void()>& use) {
    // The model gets its own values back, whatever the controls hold.
    const TGlobals own = TGlobals::Of(*Script);
    const auto restore = qScopeGuard([&] { own.Into(*Script); });
    Globals->GatherQuietly(*Script);
    use();
}

TLines TOkno::QuietlyCompiled() {
    TLines lines;
    WithGlobalsGathered([&] { Script->BuildText(lines); });
    return lines;
}

void TOkno::SprawdzPliki1Click() {
    Command([this] { CheckFiles(); });
}

void TOkno::CheckFiles() {
    if (!frPliki) {
        frPliki = new TfrPliki(this);
        // A row shows its level or language here, as the user would choose it.
        connect(frPliki, &TfrPliki::LevelChosen, this, [this](int level) {
            ui->PageControl1->setCurrentWidget(Levels);
            activateWindow();
            Levels->LevelSelect(level);
        });
        connect(frPliki, &TfrPliki::LanguageChosen, this, [this](int language) {
            if (language >= Languages->ui->cbLang->count()) return;  // a list older than the script
            ui->PageControl1->setCurrentWidget(Languages);
            activateWindow();
            Languages->ui->cbLang->setCurrentIndex(language);
            Languages->cbLangChange(language);
        });
        connect(frPliki, &TfrPliki::CheckAgain, this, &TOkno::SprawdzPliki1Click);
    }
    RefreshFileCheck();
    frPliki->show();
    frPliki->raise();
    frPliki->activateWindow();
}

void TOkno::RefreshFileCheck() {
    std::vector<TFileProblem> problems;
    WithGlobalsGathered([&] { problems = CheckScriptFiles(*Script, *Opcje); });
    std::vector<TfrPliki::TRow> rows;
    rows.reserve(problems.size());
    for (const TFileProblem& p : problems) {
        TfrPliki::TRow row{ToQ(p.Name), p.Line, QDir::toNativeSeparators(PathText(p.Path)), ToQ(p.Message)};
        if (p.Owner == TFileOwner::Level) row.Level = static_cast<int>(p.Index);
        if (p.Owner == TFileOwner::Language) row.Language = static_cast<int>(p.Index);
        rows.push_back(std::move(row));
    }
    frPliki->ShowRows(rows);
}

std::optional<TRecoveryCopy> TOkno::RecoveryCopy() {
    auto memo = Languages->MemoCopy();
    auto group = Levels->GroupEdits();
    if (!Session->IsChanged() && !memo && !group) return std::nullopt;
    TRecoveryCopy copy;
    copy.Script = JoinLines(QuietlyCompiled());
    copy.Note = FromQ(Globals->version->edNote->text());
    copy.LanguageMemo = std::move(memo);
    copy.LevelEdits = std::move(group);
    if (Source->HoldsTyping()) copy.SourceText = Source->Bytes();
    return copy;
}

void TOkno::OfferRecovery() {
    Command([this] {
        // Every copy an editor of this folder left when it did not end cleanly, newest
        // first. One is restored; the others wait for the next start.
        bool restored = false;
        for (const TLeftover& leftover : Recovery->Leftovers()) {
            if (leftover.Type != TLeftover::Kind::Copy) {
                // Kept where the user can find it, never deleted: a later version of the
                // program, or the user, may still read it.
                const QString kind = leftover.Type == TLeftover::Kind::Newer
                                         ? QStringLiteral("pochodzi z nowszej wersji programu")
                                         : QStringLiteral("jest uszkodzona");
                const QString aside = Recovery->SetAside(leftover);
                prompts_.Error(this, aside.isEmpty()
                                         ? QStringLiteral("Kopia niezapisanego skryptu z poprzedniej sesji %1 "
                                                          "i nie można jej odłożyć:\n%2")
                                               .arg(kind, QDir::toNativeSeparators(leftover.File))
                                         : QStringLiteral("Kopia niezapisanego skryptu z poprzedniej sesji %1. "
                                                          "Odłożono ją jako:\n%2")
                                               .arg(kind, QDir::toNativeSeparators(aside)));
                continue;
            }
            if (restored) continue;
            if (prompts_.Question(
                    this, QStringLiteral("Znaleziono niezapisany skrypt z poprzedniej sesji. Przywrócić go ?"))) {
                restored = Restore(leftover.Copy);
            }
            // Restored, the work lives on in this editor's own copy.
            if (!Recovery->Discard(leftover))
                prompts_.Error(this, QStringLiteral("Nie można usunąć kopii niezapisanego skryptu:\n%1")
                                         .arg(QDir::toNativeSeparators(leftover.File)));
        }
    });
}

bool TOkno::Restore(const TRecoveryCopy& copy) {
    // Read exactly as Read reads a file the user chose; a copy that is no script is told.
    if (!ReadScriptText(copy.Script)) return false;
    Script->Note = copy.Note;
    ShowScript();
    // Unsaved, with nothing to undo: the history before the crash is gone.
    Session->MarkUnsaved();
    if (copy.LevelEdits) Levels->RestoreGroupEdits(*copy.LevelEdits);
    if (copy.LanguageMemo) Languages->RestoreMemo(*copy.LanguageMemo);
    if (copy.SourceText) Source->ShowTyped(*copy.SourceText);
    Source->Closed();
    Recovery->WriteNow();
    return true;
}

void TOkno::Timer1Timer() {
    // Run once after each command rather than at every tick, the rules clear what an empty
    // combo box leaves current before they enable anything, so they settle in one pass.
    Levels->ApplyEnablingRules();
    Languages->ApplyEnablingRules();
}

void TOkno::Opcje1Click() {
    Command([this] {
        if (!Dialogs.frOpcje) return;
        Dialogs.frOpcje->SettingsFile = SettingsFile();
        Dialogs.frOpcje->EditPaths(*Opcje);
        // Kept at once, not only at exit, so that a crash does not lose them.
        if (Dialogs.frOpcje->Accepted) SaveSettings(*Opcje);
    });
}

void TOkno::Pomoc1Click() {
    Command([this] {
        if (Dialogs.frInfo) Dialogs.frInfo->ShowInfo();
    });
}

void TOkno::Podrecznik1Click() {
    // Read beside the work: the window does not hold the editor up.
    if (!frPodrecznik) frPodrecznik = new TfrPodrecznik(this);
    frPodrecznik->ShowManual();
}

void TOkno::SpeedButton5Click() {
    Command([this] {
        const QString editorDir = ToQ(Opcje->EditorDir.view());
        const QString batch = JoinPath(editorDir, QStringLiteral("kompiluj.bat"));
        QString question = QStringLiteral("Spowoduje to stworzenie pliku BAT\nw \"") + batch +
                           QStringLiteral("\". Czy kontynłować ?");
        if (!prompts_.Question(this, question)) return;
        // The batch file is run by the Windows command interpreter: its lines keep their
        // Windows form on every platform, in the settings' own code page.
        const std::string editor = Opcje->EditorDir.str();
        const TLines lines = {
            "cd " + Opcje->ScriptDir.str(),
            "script.exe script.txt",
            "cd " + editor,
            "copy script\\*.dat " + editor + " > nul",
        };
        SaveLines(PathBytes(batch), lines);
    });
}

void TOkno::SpeedButton1Click() {
    Command([this] { PlayTrack(Globals->title->edTitleSnd, QStringLiteral("Błędna ścieżka audio !")); });
}

void TOkno::SpeedButton4Click() {
    // The level's message is spelt with a plain "e", as it always was.
    Command([this] { PlayTrack(Levels->ui->edLevelSnd, QStringLiteral("Błedna ścieżka audio !")); });
}

void TOkno::PlayTrack(const QLineEdit* edit, const QString& badNumber) {
    // A track that has started is stopped before the new one is looked at.
    if (mpSnd->IsOpen() && mpSnd->Position() > 0) mpSnd->Close();
    QString fileName;
    try {
        const auto track = static_cast<std::uint16_t>(StrToInt(FromQ(edit->text())));
        fileName = JoinPath(ToQ(Opcje->AudioDir.view()),
                            QString::fromLatin1(TrackName(track)) + QStringLiteral(".wav"));
    } catch (const EConvertError&) {
        prompts_.Error(this, badNumber);
        return;
    }
    fileName = ExistingFileIgnoringCase(fileName);
    // Previewing only reads the track, so tracks on read-only media play too.
    if (!FileCanOpenForReading(PathBytes(fileName))) {
        prompts_.Error(this, QStringLiteral("Błędna ścieżka audio !"));
        return;
    }
    mpSnd->Open(fileName);
    mpSnd->Play();
}
