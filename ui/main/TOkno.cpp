#include "TOkno.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>

#include "Codecs.h"
#include "CommandGuard.h"
#include "Errors.h"
#include "FileChoosers.h"
#include "FileSystem.h"
#include "IAudioPlayer.h"
#include "Paths.h"
#include "Prompts.h"
#include "TMaxLengthValidator.h"
#include "TRecoveryStore.h"
#include "TSoundPlayer.h"
#include "Texts.h"
#include "TfrCamera.h"
#include "TfrInfo.h"
#include "TfrInne.h"
#include "TfrLayer.h"
#include "TfrNewLang.h"
#include "TfrOpcje.h"
#include "ui_Okno.h"

namespace {

constexpr std::string_view StarLine = ";**************************************";

QString Num(std::int64_t v) { return QString::number(v); }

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
      mpSnd(std::make_unique<TSoundPlayer>()),
      ui(new Ui::Okno),
      prompts_(prompts),
      files_(files) {
    ui->setupUi(this);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ui->mnText->setFont(fixed);
    ui->mnLang->setFont(fixed);
    ui->mnWersja->setFont(fixed);

    QStyle* s = style();
    ui->SpeedButton5->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->SpeedButton6->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    ui->SpeedButton7->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    ui->SpeedButton1->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    ui->SpeedButton4->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    ui->SpeedButton2->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ui->spDel->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    ui->SpeedButton8->setIcon(s->standardIcon(QStyle::SP_FileDialogListView));
    ui->SpeedButton9->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    ui->SpeedButton10->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    ui->spSaveLang->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ui->SpeedButton13->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ui->spDellang->setIcon(s->standardIcon(QStyle::SP_TrashIcon));

    // At most four characters can be typed as a level's track, yet a stored track of five
    // digits is shown whole.
    ui->edLevelSnd->setMaxLength(32767);
    ui->edLevelSnd->setValidator(new TMaxLengthValidator(4, ui->edLevelSnd));

    // The window keeps the size its contents ask for; nothing resizes it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint);

    connect(ui->Nowy1, &QAction::triggered, this, &TOkno::Nowy1Click);
    connect(ui->Czytaj1, &QAction::triggered, this, &TOkno::Czytaj1Click);
    connect(ui->Zapisz1, &QAction::triggered, this, &TOkno::Zapisz1Click);
    connect(ui->Koniec1, &QAction::triggered, this, &TOkno::Koniec1Click);
    connect(ui->SpeedButton6, &QToolButton::clicked, this, &TOkno::opKompiluj);
    connect(ui->SpeedButton7, &QToolButton::clicked, this, &TOkno::Koniec1Click);
    connect(ui->cbLevels, &QComboBox::activated, this, &TOkno::LevelSelect);
    connect(ui->SpeedButton9, &QToolButton::clicked, this, &TOkno::SpeedButton9Click);
    connect(ui->SpeedButton10, &QToolButton::clicked, this, &TOkno::SpeedButton10Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TOkno::SpeedButton2Click);
    connect(ui->spDel, &QToolButton::clicked, this, &TOkno::spDelClick);
    connect(ui->Opcje1, &QAction::triggered, this, &TOkno::Opcje1Click);
    connect(ui->Pomoc1, &QAction::triggered, this, &TOkno::Pomoc1Click);
    connect(ui->SpeedButton11, &QToolButton::clicked, this, &TOkno::SpeedButton11Click);
    connect(ui->SpeedButton12, &QToolButton::clicked, this, &TOkno::SpeedButton12Click);
    connect(ui->SpeedButton8, &QToolButton::clicked, this, &TOkno::SpeedButton8Click);
    connect(ui->cbLang, &QComboBox::activated, this, &TOkno::cbLangChange);
    connect(ui->spSaveLang, &QToolButton::clicked, this, &TOkno::spSaveLangClick);
    connect(ui->spDellang, &QToolButton::clicked, this, &TOkno::spDellangClick);
    connect(ui->SpeedButton13, &QToolButton::clicked, this, &TOkno::SpeedButton13Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &TOkno::SpeedButton5Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TOkno::SpeedButton1Click);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &TOkno::SpeedButton4Click);

    QCheckBox* boxes[] = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
                          ui->CheckBox5, ui->CheckBox6, ui->CheckBox7, ui->CheckBox8,
                          ui->CheckBox9, ui->CheckBox10};
    for (int tag = 1; tag <= 10; ++tag)
        connect(boxes[tag - 1], &QCheckBox::toggled, this,
                [this, tag](bool checked) { opUstal(tag, checked); });

    // The user's own edits of the global values are changes of the script; what
    // ShowScript puts into the controls is not.
    for (QLineEdit* e : {ui->edX1, ui->edY1, ui->edZ1, ui->edX2, ui->edY2, ui->edZ2, ui->edRoom,
                         ui->edTitleLevel, ui->edTitleSnd, ui->edNote})
        connect(e, &QLineEdit::textEdited, &Changes, &TChangeTracker::MarkChanged);
    for (int tag = 1; tag <= 5; ++tag)
        connect(boxes[tag - 1], &QCheckBox::clicked, &Changes, &TChangeTracker::MarkChanged);
    connect(&Changes, &TChangeTracker::ChangedStateChanged, this, &QWidget::setWindowModified);

    // Edits and memos take dropped text themselves; a dropped file is the window's.
    setAcceptDrops(true);
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>()) m->viewport()->installEventFilter(this);

    FormCreate();
    Timer1Timer();
}

TOkno::~TOkno() { delete ui; }

template <typename F>
void TOkno::Command(F&& f) {
    RunGuarded(this, prompts_, std::forward<F>(f), [this] { Timer1Timer(); });
}

void TOkno::FormCreate() {
    Script = std::make_unique<TScript>();
    // The settings store exists whatever the file holds: a damaged opcje.dat is reported
    // once, the store keeps what was read and is written whole at shutdown.
    Opcje = std::make_unique<TOpcje>("opcje.dat", TOpcje::Deferred{});
    try {
        Opcje->Load(true);
    } catch (const std::exception& e) {
        const QString message = ErrorMessage(e);
        QTimer::singleShot(0, this, [this, message] { prompts_.ErrorReport(this, message); });
    }
    OptionBoxes.fill(nullptr);
    QCheckBox* boxes[] = {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4,
                          ui->CheckBox5, ui->CheckBox6, ui->CheckBox7, ui->CheckBox8,
                          ui->CheckBox9, ui->CheckBox10};
    for (int tag = 1; tag <= 10; ++tag) OptionBoxes[tag] = boxes[tag - 1];
    // The settings hold code page 1250 text, as on the system the file comes from.
    openDir_ = ToQ(Opcje->ScriptDir.view());
    saveDir_ = openDir_;
    CurrentLevel = nullptr;
    CurrentLanguage = nullptr;

    Recovery = std::make_unique<TRecoveryStore>(TRecoveryStore::DefaultFolder(), StartDir,
                                                [this] { return RecoveryCopy(); });
    connect(&Changes, &TChangeTracker::Changed, Recovery.get(), &TRecoveryStore::Schedule);
    connect(ui->mnLang, &QPlainTextEdit::textChanged, Recovery.get(), &TRecoveryStore::Schedule);
}

void TOkno::FormDestroy() {
    RunGuarded(this, prompts_, [this] {
        SetCurrentDir(StartDir);
        Script.reset();
        if (Opcje) {
            const auto opcje = std::move(Opcje);
            opcje->Save();
        }
    });
}

void TOkno::ShowScript() {
    ui->lsPsx->clear();
    ui->lsPc->clear();
    ui->cbLang->clear();
    ui->mnWersja->clear();
    ui->cbLevels->clear();

    const auto ext = [](const char* key, const ShortString<4>& e) {
        return QString::fromLatin1(key) + ToQ(e.view());
    };
    ui->lsPsx->addItems({ext("Level = ", Script->PsxLevelExt), ext("Cut = ", Script->PsxCutExt),
                         ext("FMV = ", Script->PsxFmvExt)});
    ui->lsPc->addItems({ext("Level = ", Script->PcLevelExt), ext("Cut = ", Script->PcCutExt),
                        ext("FMV = ", Script->PcFmvExt)});
    FillLanguages();

    const char sep = UserDecimalSeparator();
    const TCamera& c = Script->TitleCamera;
    ui->edX1->setText(QString::fromLatin1(FloatToStr(c.X1, sep)));
    ui->edY1->setText(QString::fromLatin1(FloatToStr(c.Y1, sep)));
    ui->edZ1->setText(QString::fromLatin1(FloatToStr(c.Z1, sep)));
    ui->edX2->setText(QString::fromLatin1(FloatToStr(c.X2, sep)));
    ui->edY2->setText(QString::fromLatin1(FloatToStr(c.Y2, sep)));
    ui->edZ2->setText(QString::fromLatin1(FloatToStr(c.Z2, sep)));
    ui->edRoom->setText(Num(c.Room));

    QStringList names;
    names.reserve(static_cast<qsizetype>(Script->Levels.Items.Count()));
    for (const auto& level : Script->Levels.Items) names.append(ToQ(level->Name));
    ui->cbLevels->addItems(names);
    ui->cbLevels->setCurrentIndex(-1);
    levelChoice_ = -1;

    const TLines header = {
        std::string(StarLine),
        ";",
        ShortString<23>(";  Script version " + Script->Version.str()).str(),
        ShortString<255>(";  " + Script->Note.str()).str(),
        ";",
        std::string(StarLine),
    };
    ui->mnWersja->setPlainText(MemoText(header));

    ui->edNote->setText(ToQ(Script->Note.view()));
    ui->edTitleLevel->setText(ToQ(Script->TitleLevel));
    ui->edTitleSnd->setText(Num(Script->TitleTrack));

    OptionFlags[1] = Script->LoadSave;
    OptionFlags[2] = Script->TitleOption;
    OptionFlags[3] = !Script->PlayAnyLevel;  // "Wybór planszy" shows the inverse
    OptionFlags[4] = Script->FlyCheat;
    OptionFlags[5] = Script->DemoDisc;
    SyncOptionBoxes();
}

void TOkno::SyncOptionBoxes() {
    for (int n = 1; n <= 20; ++n)
        if (OptionBoxes[n]) OptionBoxes[n]->setChecked(OptionFlags[n]);
}

void TOkno::opUstal(int tag, bool checked) { OptionFlags[tag] = checked; }

void TOkno::GatherScript() {
    // The camera is stored whole or not at all, so a script never carries a half-changed
    // camera.
    try {
        const char sep = UserDecimalSeparator();
        TCamera c;
        c.X1 = StrToFloat(FromQ(ui->edX1->text()), sep);
        c.Y1 = StrToFloat(FromQ(ui->edY1->text()), sep);
        c.Z1 = StrToFloat(FromQ(ui->edZ1->text()), sep);
        c.X2 = StrToFloat(FromQ(ui->edX2->text()), sep);
        c.Y2 = StrToFloat(FromQ(ui->edY2->text()), sep);
        c.Z2 = StrToFloat(FromQ(ui->edZ2->text()), sep);
        c.Room = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edRoom->text())));
        Script->TitleCamera = c;
    } catch (const EConvertError&) {
        prompts_.Error(this, QStringLiteral("Błąd w danych kamery menu !"));
    }
    Script->Note = FromQ(ui->edNote->text());
    Script->TitleLevel = FromQ(ui->edTitleLevel->text());
    try {
        Script->TitleTrack = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edTitleSnd->text())));
    } catch (const EConvertError&) {
        prompts_.Error(this, QStringLiteral("Błędnie wprowadzony numer ścieżki audio w menu !"));
    }
    Script->LoadSave = OptionBoxes[1]->isChecked();
    Script->TitleOption = OptionBoxes[2]->isChecked();
    Script->PlayAnyLevel = !OptionBoxes[3]->isChecked();
    Script->FlyCheat = OptionBoxes[4]->isChecked();
    Script->DemoDisc = OptionBoxes[5]->isChecked();
}

void TOkno::Nowy1Click() {
    Command([this] {
        // The question about saving the script stands in for "are you sure".
        bool asked = false;
        if (!SettleUnsavedWork(&asked)) return;
        if (!asked && !prompts_.Question(this, QStringLiteral("Jesteś pewien ?"))) return;
        Script->Reset();
        CurrentLevel = nullptr;
        CurrentLanguage = nullptr;
        removedLanguage_.reset();
        ShowScript();
        Changes.MarkClean();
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
    return ReadScriptText(ReadFileBytes(PathBytes(fileName)));
}

bool TOkno::ReadScriptText(const std::string& bytes) {
    if (!IsScriptText(bytes)) {
        prompts_.Error(this, QStringLiteral("Nieprawidłowy plik skryptu !"));
        return false;
    }
    // Read into a fresh script: a failed read leaves the one being edited as it was.
    // The reader sets every scalar field, so a fresh script ends as a reset one would.
    auto fresh = std::make_unique<TScript>();
    fresh->ReadFromText(bytes);
    const QString text = MemoText(SplitLines(bytes));

    Script = std::move(fresh);
    CurrentLevel = nullptr;
    CurrentLanguage = nullptr;
    removedLanguage_.reset();
    ui->mnText->setPlainText(text);
    ShowScript();
    Changes.MarkClean();
    return true;
}

void TOkno::Compile() {
    GatherScript();
    TLines lines;
    Script->BuildText(lines);
    ui->mnText->setPlainText(MemoText(lines));
}

void TOkno::opKompiluj() {
    Command([this] { Compile(); });
}

void TOkno::Zapisz1Click() {
    Command([this] { SaveScript(); });
}

bool TOkno::SaveScript() {
    GatherScript();
    Compile();
    auto fileName = files_.SaveFile(this, saveDir_);
    if (!fileName) return false;
    // Only the file's own name decides whether it has an extension. A save dialog that
    // did not complete the name itself asked about another file than the one written.
    if (!QFileInfo(*fileName).fileName().contains(u'.')) {
        *fileName += QStringLiteral(".txt");
        if (QFileInfo::exists(*fileName) &&
            !prompts_.Question(this, QStringLiteral("Plik \"%1\" już istnieje.\nCzy zastąpić go ?")
                                         .arg(QDir::toNativeSeparators(*fileName))))
            return false;
    }
    SaveMemo(*fileName);
    Changes.MarkClean();
    // What is still unsaved (the language memo) stays in the recovery copy.
    Recovery->WriteNow();
    return true;
}

void TOkno::SaveMemo(const QString& fileName) {
    SaveLines(PathBytes(fileName), MemoLines(ui->mnText->toPlainText()));
}

void TOkno::Koniec1Click() { close(); }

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

bool TOkno::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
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
    Recovery->Remove();
    event->accept();
}

bool TOkno::AskBeforeDropping(const QString& question, const std::function<bool()>& keep) {
    switch (prompts_.YesNoCancel(this, question)) {
        case TAnswer::Yes:
            return keep();
        case TAnswer::No:
            return true;
        case TAnswer::Cancel:
            break;
    }
    return false;
}

bool TOkno::SettleLevelEdits() {
    // A failed "Zastosuj" throws, which ends the command.
    return !LevelEdited() || AskBeforeDropping(QStringLiteral("Zastosować zmiany planszy ?"), [this] {
               ApplyLevel();
               return true;
           });
}

bool TOkno::SettleLanguageEdits() {
    return !LanguageEdited() || AskBeforeDropping(QStringLiteral("Zapisać zmiany w pliku języka ?"), [this] {
               SaveLanguage();
               return true;
           });
}

bool TOkno::SettleScript(bool* asked) {
    if (!Changes.IsChanged()) return true;
    if (asked) *asked = true;
    return AskBeforeDropping(QStringLiteral("Zapisać zmiany w skrypcie ?"), [this] { return SaveScript(); });
}

bool TOkno::SettleUnsavedWork(bool* scriptAsked) {
    return SettleLevelEdits() && SettleLanguageEdits() && SettleScript(scriptAsked);
}

bool TOkno::LevelEdited() const {
    if (!CurrentLevel) return false;
    const TLevel& l = *CurrentLevel;
    // A track is edited when applying it would store another number ("-1" was 65535).
    bool trackEdited = true;
    try {
        trackEdited = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edLevelSnd->text()))) != l.Track;
    } catch (const EConvertError&) {
    }
    return ui->edLevelName->text() != ToQ(l.Name) || ui->edLevelFile->text() != ToQ(l.FileName) ||
           trackEdited || ui->edLegend->text() != ToQ(l.Legend) ||
           ui->CheckBox6->isChecked() != l.Horizon || ui->CheckBox7->isChecked() != l.Lightning ||
           ui->CheckBox8->isChecked() != l.ColAddHorizon || ui->CheckBox9->isChecked() != l.YoungLara ||
           ui->CheckBox10->isChecked() != l.UVRotate;
}

bool TOkno::LanguageEdited() const {
    return CurrentLanguage && (!languageSaved_ || ui->mnLang->toPlainText() != *languageSaved_);
}

TLines TOkno::QuietlyCompiled() {
    // Each value that converts replaces the model's; the model gets its own values back.
    TGlobals g = TGlobals::Of(*Script);
    const char sep = UserDecimalSeparator();
    const auto real = [sep](const QLineEdit* e, double& v) {
        try {
            v = StrToFloat(FromQ(e->text()), sep);
        } catch (const EConvertError&) {
        }
    };
    const auto word = [](const QLineEdit* e, std::uint16_t& v) {
        try {
            v = static_cast<std::uint16_t>(StrToInt(FromQ(e->text())));
        } catch (const EConvertError&) {
        }
    };
    real(ui->edX1, g.TitleCamera.X1);
    real(ui->edY1, g.TitleCamera.Y1);
    real(ui->edZ1, g.TitleCamera.Z1);
    real(ui->edX2, g.TitleCamera.X2);
    real(ui->edY2, g.TitleCamera.Y2);
    real(ui->edZ2, g.TitleCamera.Z2);
    word(ui->edRoom, g.TitleCamera.Room);
    g.Note = FromQ(ui->edNote->text());
    g.TitleLevel = FromQ(ui->edTitleLevel->text());
    word(ui->edTitleSnd, g.TitleTrack);
    g.LoadSave = OptionBoxes[1]->isChecked();
    g.TitleOption = OptionBoxes[2]->isChecked();
    g.PlayAnyLevel = !OptionBoxes[3]->isChecked();
    g.FlyCheat = OptionBoxes[4]->isChecked();
    g.DemoDisc = OptionBoxes[5]->isChecked();

    const TGlobals own = TGlobals::Of(*Script);
    const auto restore = qScopeGuard([&] { own.Into(*Script); });
    g.Into(*Script);
    TLines lines;
    Script->BuildText(lines);
    return lines;
}

std::optional<TRecoveryCopy> TOkno::RecoveryCopy() {
    const bool language = LanguageEdited();
    if (!Changes.IsChanged() && !language) return std::nullopt;
    TRecoveryCopy copy;
    copy.Script = JoinLines(QuietlyCompiled());
    copy.Note = FromQ(ui->edNote->text());
    if (language)
        copy.LanguageMemo = TRecoveryCopy::Language{CurrentLanguage->FileName, CurrentLanguage->Number,
                                                    JoinLines(MemoLines(ui->mnLang->toPlainText()))};
    return copy;
}

void TOkno::OfferRecovery() {
    Command([this] {
        TRecoveryCopy copy;
        switch (Recovery->Check(copy)) {
            case TRecoveryStore::Leftover::None:
                return;
            case TRecoveryStore::Leftover::Damaged:
                Recovery->Remove();
                prompts_.Error(this, QStringLiteral("Kopia niezapisanego skryptu z poprzedniej sesji "
                                                    "jest uszkodzona i została usunięta."));
                return;
            case TRecoveryStore::Leftover::Copy:
                break;
        }
        if (!prompts_.Question(
                this, QStringLiteral("Znaleziono niezapisany skrypt z poprzedniej sesji. Przywrócić go ?"))) {
            Recovery->Remove();
            return;
        }
        Restore(copy);
    });
}

void TOkno::Restore(const TRecoveryCopy& copy) {
    // A copy that cannot be read back is reported once and goes.
    auto removeOnFailure = qScopeGuard([this] { Recovery->Remove(); });
    // Read exactly as Read reads a file the user chose.
    if (!ReadScriptText(copy.Script)) return;
    removeOnFailure.dismiss();
    Script->Note = copy.Note;
    ShowScript();
    Changes.MarkChanged();

    if (const auto& memo = copy.LanguageMemo) {
        int index = -1;
        for (std::size_t i = 0; i < Script->Languages.Items.Count(); ++i)
            if (Script->Languages.Items[i].FileName == memo->FileName &&
                Script->Languages.Items[i].Number == memo->Number) {
                index = static_cast<int>(i);
                break;
            }
        if (index >= 0) {
            CurrentLanguage = &Script->Languages.Items[static_cast<std::size_t>(index)];
        } else {
            // A language taken out of the list, as it was when the copy was made.
            removedLanguage_ = std::make_unique<TLanguage>();
            removedLanguage_->FileName = memo->FileName;
            removedLanguage_->Number = memo->Number;
            CurrentLanguage = removedLanguage_.get();
        }
        ui->cbLang->setCurrentIndex(index);
        languageChoice_ = index;
        ui->mnLang->setPlainText(MemoText(SplitLines(memo->Text)));
        languageSaved_.reset();
    }
}

void TOkno::Timer1Timer() {
    // Run once after each command rather than at every tick, the rules clear what an empty
    // combo box leaves current before they enable anything, so they settle in one pass.
    if (ui->cbLevels->count() == 0) CurrentLevel = nullptr;
    if (ui->cbLang->count() == 0) CurrentLanguage = nullptr;
    ui->mnLang->setEnabled(CurrentLanguage != nullptr);
    ui->spDel->setEnabled(Script && !Script->Levels.Items.Empty());
    ui->gbLevel->setEnabled(CurrentLevel != nullptr);
    ui->spSaveLang->setEnabled(CurrentLanguage != nullptr);
    ui->spDellang->setEnabled(CurrentLanguage != nullptr);
}

void TOkno::LevelSelect(int index) {
    Command([this, index] {
        if (index < 0 || static_cast<std::size_t>(index) >= Script->Levels.Items.Count()) return;
        // Called off or failed, the choice is undone: the group still shows its level.
        auto undoChoice = qScopeGuard([this] { ui->cbLevels->setCurrentIndex(levelChoice_); });
        if (!SettleLevelEdits()) return;
        undoChoice.dismiss();
        // Applying refilled the combo box; it shows the user's choice again.
        ui->cbLevels->setCurrentIndex(index);
        levelChoice_ = index;
        CurrentLevel = &Script->Levels.Items[static_cast<std::size_t>(index)];
        ShowLevel();
    });
}

void TOkno::ShowLevel() {
    if (!CurrentLevel) return;
    const TLevel& l = *CurrentLevel;
    ui->edLevelName->setText(ToQ(l.Name));
    ui->edLevelFile->setText(ToQ(l.FileName));
    ui->edLevelSnd->setText(Num(l.Track));
    ui->edLegend->setText(ToQ(l.Legend));
    ui->CheckBox6->setChecked(l.Horizon);
    ui->CheckBox7->setChecked(l.Lightning);
    ui->CheckBox8->setChecked(l.ColAddHorizon);
    ui->CheckBox9->setChecked(l.YoungLara);
    ui->CheckBox10->setChecked(l.UVRotate);
}

void TOkno::SpeedButton9Click() {
    Command([this] { ApplyLevel(); });
}

void TOkno::ApplyLevel() {
    if (!CurrentLevel) return;
    // The name and file are stored even when the track then fails to convert.
    Changes.MarkChanged();
    TLevel& l = *CurrentLevel;
    l.Name = FromQ(ui->edLevelName->text());
    l.FileName = FromQ(ui->edLevelFile->text());
    l.Track = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edLevelSnd->text())));
    l.Legend = FromQ(ui->edLegend->text());
    l.Horizon = ui->CheckBox6->isChecked();
    l.Lightning = ui->CheckBox7->isChecked();
    l.ColAddHorizon = ui->CheckBox8->isChecked();
    l.YoungLara = ui->CheckBox9->isChecked();
    l.UVRotate = ui->CheckBox10->isChecked();
    ShowScript();
}

void TOkno::SpeedButton10Click() {
    Command([this] { ShowLevel(); });
}

void TOkno::SpeedButton2Click() {
    Command([this] {
        if (!SettleLevelEdits()) return;
        auto level = std::make_unique<TLevel>();
        CurrentLevel = level.get();
        Script->Levels.AddLevel(std::move(level));
        Changes.MarkChanged();
        ShowLevel();
        ShowScript();
    });
}

void TOkno::spDelClick() {
    Command([this] {
        if (!SettleLevelEdits()) return;
        if (!prompts_.WarningQuestion(this, QStringLiteral("Czy na pewno chcesz usunąć ?"))) return;
        const int index = Script->Levels.Items.IndexOf(CurrentLevel);
        if (index < 0) return;
        Script->Levels.Items.Delete(static_cast<std::size_t>(index));
        Changes.MarkChanged();
        CurrentLevel = Script->Levels.Items.Empty() ? nullptr : &Script->Levels.Items[0];
        ShowLevel();
        ShowScript();
    });
}

void TOkno::Opcje1Click() {
    Command([this] {
        if (Dialogs.frOpcje) Dialogs.frOpcje->EditPaths(*Opcje);
    });
}

void TOkno::Pomoc1Click() {
    Command([this] {
        if (Dialogs.frInfo) Dialogs.frInfo->ShowInfo();
    });
}

void TOkno::SpeedButton11Click() {
    Command([this] {
        if (!CurrentLevel || !Dialogs.frLayer) return;
        Dialogs.frLayer->EditLayer(CurrentLevel->Layer1);
        if (Dialogs.frLayer->Accepted) Changes.MarkChanged();
    });
}

void TOkno::SpeedButton12Click() {
    Command([this] {
        if (!CurrentLevel || !Dialogs.frCamera) return;
        Dialogs.frCamera->EditCamera(CurrentLevel->LoadCamera);
        if (Dialogs.frCamera->Accepted) Changes.MarkChanged();
    });
}

void TOkno::SpeedButton8Click() {
    Command([this] {
        if (!CurrentLevel || !Dialogs.frInne) return;
        // Items change in the level as the user works in the dialog.
        const auto changes = connect(Dialogs.frInne, &TfrInne::Changed, &Changes, &TChangeTracker::MarkChanged);
        const auto stop = qScopeGuard([changes] { QObject::disconnect(changes); });
        Dialogs.frInne->EditItems(*CurrentLevel);
    });
}

void TOkno::FillLanguages() {
    ui->cbLang->clear();
    QStringList entries;
    for (const auto& language : Script->Languages.Items)
        entries.append(Num(language->Number) + u',' + ToQ(language->FileName));
    ui->cbLang->addItems(entries);
    ui->cbLang->setCurrentIndex(-1);
    languageChoice_ = -1;
}

QString TOkno::LanguagePath() const {
    return JoinPath(ToQ(Opcje->ScriptDir.view()), ToQ(CurrentLanguage->FileName));
}

void TOkno::cbLangChange(int index) {
    Command([this, index] {
        if (index < 0 || static_cast<std::size_t>(index) >= Script->Languages.Items.Count()) return;
        auto undoChoice = qScopeGuard([this] { ui->cbLang->setCurrentIndex(languageChoice_); });
        if (!SettleLanguageEdits()) return;
        undoChoice.dismiss();
        languageChoice_ = index;
        CurrentLanguage = &Script->Languages.Items[static_cast<std::size_t>(index)];
        const QString path = LanguagePath();
        try {
            const TLines lines = LoadLines(PathBytes(ExistingFileIgnoringCase(path)));
            ui->mnLang->setPlainText(MemoText(lines));
        } catch (const EError&) {
            if (!prompts_.Question(this, QStringLiteral("Nie znaleziono pliku. Czy stworzyć go ?")))
                return;
            ui->mnLang->clear();
            SaveLines(PathBytes(path), {});
        }
        languageSaved_ = ui->mnLang->toPlainText();
    });
}

void TOkno::spSaveLangClick() {
    Command([this] { SaveLanguage(); });
}

void TOkno::SaveLanguage() {
    if (!CurrentLanguage) return;
    const QString text = ui->mnLang->toPlainText();
    SaveLines(PathBytes(ExistingFileIgnoringCase(LanguagePath())), MemoLines(text));
    languageSaved_ = text;
    Recovery->WriteNow();
}

void TOkno::spDellangClick() {
    Command([this] {
        if (!CurrentLanguage || !SettleLanguageEdits()) return;
        const int index = Script->Languages.Items.IndexOf(CurrentLanguage);
        if (index >= 0) {
            removedLanguage_ = Script->Languages.Items.Delete(static_cast<std::size_t>(index));
            Changes.MarkChanged();
        }
        FillLanguages();
    });
}

void TOkno::SpeedButton13Click() {
    Command([this] {
        if (!SettleLanguageEdits()) return;
        auto language = std::make_unique<TLanguage>();
        if (!Dialogs.frNewLang || !Dialogs.frNewLang->AskLanguage(*language)) return;
        CurrentLanguage = language.get();
        Script->Languages.Items.Add(std::move(language));
        Changes.MarkChanged();
        FillLanguages();
    });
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
    Command([this] { PlayTrack(ui->edTitleSnd, QStringLiteral("Błędna ścieżka audio !")); });
}

void TOkno::SpeedButton4Click() {
    // The level's message is spelt with a plain "e", as it always was.
    Command([this] { PlayTrack(ui->edLevelSnd, QStringLiteral("Błedna ścieżka audio !")); });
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
