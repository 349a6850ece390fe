/*
 * Edits the script's list of languages and, in the memo, the file of the current one. Choosing a
 * language settles unsaved text first, then reads its file; adding and removing go through undo
 * steps that change the list and refill the combo box. CurrentLanguage points either into the list
 * or at removedLanguage_, which keeps a language alive after it was taken out. languageSaved_
 * holds the memo's text as last read or saved, and watch_ tells when the file has changed on disk.
 * The click handlers do their work inside session_.Run.
 */
#include "TLanguagesPage.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QStyle>

#include "Backup.h"
#include "Errors.h"
#include "FileSystem.h"
#include "LineList.h"
#include "Paths.h"
#include "Prompts.h"
#include "TOpcje.h"
#include "TScript.h"
#include "TSession.h"
#include "TFileBar.h"
#include "Texts.h"
#include "TfrZmiany.h"
#include "TfrNewLang.h"
#include "ui_LanguagesPage.h"

namespace {

QString Entry(const TLanguage& language) {
    return QString::number(language.Number) + u',' + ToQ(language.FileName);
}

}  // namespace

// "Dodaj": a language at the end of the list.
class TLanguagesPage::TAddStep : public TScriptStep {
public:
    TAddStep(TLanguagesPage& page, TLanguage language)
        : page_(page), language_(std::move(language)),
          index_(page.script_->Languages.Items.Count()) {
        setText(QStringLiteral("Dodaj język %1").arg(Entry(language_)));
    }
    bool TouchesLanguages() const override { return true; }
    // Reads the count as it is now, so the answer holds when asked before the undo: with one
    // language in the list, taking this one out leaves none.
    bool EmptiesLanguages(bool undo) const override {
        return undo && page_.script_->Languages.Items.Count() == 1;
    }
    void undo() override {
        // Delete hands over the object. If it is the current one it has to outlive this call, as
        // CurrentLanguage points at it; otherwise it is freed here.
        auto taken = page_.script_->Languages.Items.Delete(index_);
        // A language taken out stays current, as after "Usuń".
        if (page_.CurrentLanguage == taken.get()) page_.removedLanguage_ = std::move(taken);
        page_.FillLanguages();
        emit page_.ShowPage(&page_);
    }
    void redo() override {
        // Each redo inserts a fresh copy, so pointers from before an undo do not become valid
        // again; if the copy kept as removed is still current, CurrentLanguage moves to the new
        // object.
        auto language = std::make_unique<TLanguage>(language_);
        TLanguage* added = language.get();
        page_.script_->Languages.Items.Insert(index_, std::move(language));
        const bool first = std::exchange(first_, false);
        if (first || page_.IsRemoved(language_)) page_.Adopt(added);
        page_.FillLanguages();
        if (!first) emit page_.ShowPage(&page_);
    }

private:
    TLanguagesPage& page_;
    TLanguage language_;
    std::size_t index_;
    bool first_ = true;
};

// "Usuń": the language taken out of the list; its file stays as it is.
class TLanguagesPage::TRemoveStep : public TScriptStep {
public:
    TRemoveStep(TLanguagesPage& page, std::size_t index)
        : page_(page), language_(page.script_->Languages.Items[index]), index_(index) {
        setText(QStringLiteral("Usuń język %1").arg(Entry(language_)));
    }
    bool TouchesLanguages() const override { return true; }
    bool EmptiesLanguages(bool undo) const override {
        return !undo && page_.script_->Languages.Items.Count() == 1;
    }
    void undo() override {
        auto language = std::make_unique<TLanguage>(language_);
        TLanguage* back = language.get();
        page_.script_->Languages.Items.Insert(index_, std::move(language));
        if (page_.IsRemoved(language_)) page_.Adopt(back);
        page_.FillLanguages();
        emit page_.ShowPage(&page_);
    }
    void redo() override {
        auto taken = page_.script_->Languages.Items.Delete(index_);
        // The removed language stays current: the memo and "Zapisz" still use its file.
        if (page_.CurrentLanguage == taken.get()) page_.removedLanguage_ = std::move(taken);
        page_.FillLanguages();
        // The first redo comes from the push, with the user already on this page; later ones may
        // come while another page is shown.
        if (!std::exchange(first_, false)) emit page_.ShowPage(&page_);
    }

private:
    TLanguagesPage& page_;
    TLanguage language_;
    std::size_t index_;
    bool first_ = true;
};

TLanguagesPage::TLanguagesPage(std::unique_ptr<TScript>& script, std::unique_ptr<TOpcje>& opcje,
                               TSession& session, TDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      ui(new Ui::LanguagesPage),
      script_(script),
      opcje_(opcje),
      session_(session),
      dialogs_(dialogs) {
    ui->setupUi(this);
    bar_ = TFileBar::Above(ui->mnLang);
    bar_->Follow(watch_);
    connect(bar_, &TFileBar::ReloadClicked, this, [this] { session_.Run([this] { Reload(); }); });
    connect(bar_, &TFileBar::CompareClicked, this, [this] { session_.Run([this] { Compare(); }); });
    ui->mnLang->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QStyle* s = style();
    ui->spSaveLang->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ui->SpeedButton13->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ui->spDellang->setIcon(s->standardIcon(QStyle::SP_TrashIcon));

    // activated fires for the user's choice and not for setCurrentIndex, so refilling or restoring
    // the box does not load a file.
    connect(ui->cbLang, &QComboBox::activated, this, &TLanguagesPage::cbLangChange);
    connect(ui->spSaveLang, &QToolButton::clicked, this, &TLanguagesPage::spSaveLangClick);
    connect(ui->spDellang, &QToolButton::clicked, this, &TLanguagesPage::spDellangClick);
    connect(ui->SpeedButton13, &QToolButton::clicked, this, &TLanguagesPage::SpeedButton13Click);
}

TLanguagesPage::~TLanguagesPage() { delete ui; }

// The new pointer is set before the removed copy is freed, so CurrentLanguage is not left pointing
// at a freed object. The removed copy itself must not be passed in, as it is destroyed here.
void TLanguagesPage::Adopt(TLanguage* language) {
    CurrentLanguage = language;
    removedLanguage_.reset();
}

// Steps hold copies, so a language is recognised by name and number rather than by address. The
// pointer test makes the answer false once another language has become current.
bool TLanguagesPage::IsRemoved(const TLanguage& language) const {
    return removedLanguage_ && CurrentLanguage == removedLanguage_.get() &&
           removedLanguage_->FileName == language.FileName && removedLanguage_->Number == language.Number;
}

// Leaves CurrentLanguage and the memo alone: after this the box shows no choice although a
// language may still be open.
void TLanguagesPage::FillLanguages() {
    QStringList entries;
    for (const auto& language : script_->Languages.Items) entries.append(Entry(*language));
    ui->cbLang->clear();
    ui->cbLang->addItems(entries);
    ui->cbLang->setCurrentIndex(-1);
    languageChoice_ = -1;
}

void TLanguagesPage::Forget() {
    CurrentLanguage = nullptr;
    removedLanguage_.reset();
    FillLanguages();
    watch_.Stop();
    bar_->hide();
}

void TLanguagesPage::Opened(const QString& file, const std::string& bytes) {
    watch_.Watch(file, bytes);
    bar_->hide();
}

void TLanguagesPage::Reload() {
    if (!CurrentLanguage || watch_.File().isEmpty()) return;
    if (LanguageEdited() &&
        !session_.Prompts().Question(session_.Owner(),
                                     QStringLiteral("Wczytanie pliku zastąpi niezapisane zmiany. Kontynuować ?")))
        return;
    const QString file = watch_.File();
    // Read before the memo is touched: if reading throws, the text and its saved state stay as
    // they were.
    const std::string bytes = ReadFileBytes(PathBytes(file));
    ui->mnLang->setPlainText(MemoText(SplitLines(bytes)));
    // Taken back from the memo because the memo may normalise line ends; comparing with the raw
    // file text could report an edit where there is none.
    languageSaved_ = ui->mnLang->toPlainText();
    Opened(file, bytes);
}

void TLanguagesPage::Compare() {
    const QString file = watch_.File();
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    TfrZmiany::Present(session_.Owner(), QDir::toNativeSeparators(file), SplitLines(ReadFileBytes(PathBytes(file))),
                       MemoLines(ui->mnLang->toPlainText()), TfrZmiany::TMode::Look);
}

QString TLanguagesPage::LanguagePath() const {
    return JoinPath(ToQ(opcje_->ScriptDir.view()), ToQ(CurrentLanguage->FileName));
}

bool TLanguagesPage::LanguageEdited() const {
    // An empty languageSaved_ counts as edited, which is how RestoreMemo marks recovered text as
    // unsaved.
    return CurrentLanguage && (!languageSaved_ || ui->mnLang->toPlainText() != *languageSaved_);
}

bool TLanguagesPage::SettleLanguageEdits() {
    return !LanguageEdited() ||
           session_.AskBeforeDropping(QStringLiteral("Zapisać zmiany w pliku języka ?"), [this] {
               return SaveLanguage();
           });
}

void TLanguagesPage::ApplyEnablingRules() {
    // An empty list lets go of a removed language too. Undoing the removal afterwards does not
    // make it current again, because IsRemoved compares with CurrentLanguage.
    if (ui->cbLang->count() == 0) CurrentLanguage = nullptr;
    ui->mnLang->setEnabled(CurrentLanguage != nullptr);
    ui->spSaveLang->setEnabled(CurrentLanguage != nullptr);
    ui->spDellang->setEnabled(CurrentLanguage != nullptr);
}

std::optional<TRecoveryCopy::Language> TLanguagesPage::MemoCopy() const {
    if (!LanguageEdited()) return std::nullopt;
    return TRecoveryCopy::Language{CurrentLanguage->FileName, CurrentLanguage->Number,
                                   JoinLines(MemoLines(ui->mnLang->toPlainText()))};
}

void TLanguagesPage::RestoreMemo(const TRecoveryCopy::Language& memo) {
    int index = -1;
    for (std::size_t i = 0; i < script_->Languages.Items.Count(); ++i)
        if (script_->Languages.Items[i].FileName == memo.FileName &&
            script_->Languages.Items[i].Number == memo.Number) {
            index = static_cast<int>(i);
            break;
        }
    if (index >= 0) {
        Adopt(&script_->Languages.Items[static_cast<std::size_t>(index)]);
    } else {
        // A language taken out of the list, as it was when the copy was made.
        removedLanguage_ = std::make_unique<TLanguage>(TLanguage{memo.FileName, memo.Number});
        CurrentLanguage = removedLanguage_.get();
    }
    ui->cbLang->setCurrentIndex(index);
    languageChoice_ = index;
    ui->mnLang->setPlainText(MemoText(SplitLines(memo.Text)));
    languageSaved_.reset();
}

TLanguagesPage::TView TLanguagesPage::View() const {
    if (!CurrentLanguage) return {};
    return {script_->Languages.Items.IndexOf(CurrentLanguage), CurrentLanguage->FileName};
}

// The index alone is not enough, since the list may have changed: {2, "a.txt"} is restored only if
// a third entry exists and has that file name. Otherwise no language is current.
void TLanguagesPage::PutView(const TView& view) {
    FillLanguages();
    CurrentLanguage = nullptr;
    removedLanguage_.reset();
    auto& items = script_->Languages.Items;
    if (view.Index < 0 || view.Index >= static_cast<int>(items.Count()) ||
        items[static_cast<std::size_t>(view.Index)].FileName != view.FileName)
        return;
    Adopt(&items[static_cast<std::size_t>(view.Index)]);
    ui->cbLang->setCurrentIndex(view.Index);
    languageChoice_ = view.Index;
}

void TLanguagesPage::cbLangChange(int index) {
    session_.Run([this, index] {
        if (index < 0 || static_cast<std::size_t>(index) >= script_->Languages.Items.Count()) return;
        // The box already shows the new entry. On a refusal or an exception before the dismiss it
        // goes back to the previous choice.
        auto undoChoice = qScopeGuard([this] { ui->cbLang->setCurrentIndex(languageChoice_); });
        // Must come before Adopt: a save made from the question writes to CurrentLanguage's file,
        // which has to be the old language's still.
        if (!SettleLanguageEdits()) return;
        undoChoice.dismiss();
        languageChoice_ = index;
        Adopt(&script_->Languages.Items[static_cast<std::size_t>(index)]);
        const QString path = LanguagePath();
        const QString existing = ExistingFileIgnoringCase(path);
        try {
            const std::string bytes = ReadFileBytes(PathBytes(existing));
            ui->mnLang->setPlainText(MemoText(SplitLines(bytes)));
            Opened(existing, bytes);
        } catch (const EError&) {
            if (!session_.Prompts().Question(session_.Owner(),
                                             QStringLiteral("Nie znaleziono pliku. Czy stworzyć go ?")))
                return;
            ui->mnLang->clear();
            SaveLines(PathBytes(path), {});
            Opened(path, {});
        }
        languageSaved_ = ui->mnLang->toPlainText();
    });
}

void TLanguagesPage::spSaveLangClick() {
    session_.Run([this] { SaveLanguage(); });
}

// False means that no new text was written: there is no current language, the replacement was
// refused or KeepPreviousVersion returned false. languageSaved_ is then left as it was.
bool TLanguagesPage::SaveLanguage() {
    if (!CurrentLanguage) return false;
    const QString text = ui->mnLang->toPlainText();
    const QString file = ExistingFileIgnoringCase(LanguagePath());
    const TLines lines = MemoLines(text);
    // Another program's newer text is not replaced unseen; and just before the write the
    // file must still be what the user was asked about.
    for (bool changed = watch_.IsFor(file) && watch_.ChangedOnDisk(); changed && QFileInfo::exists(file);) {
        // The stamp is taken before the question opens. If another program writes while the user
        // decides, the bytes differ from it afterwards and the loop asks again about the newer
        // file; if the file has vanished, the loop ends.
        const TFileStamp asked = TFileStamp::OnDisk(file);
        const QString shown = QDir::toNativeSeparators(file);
        if (!session_.Prompts().ReplaceQuestion(
                session_.Owner(),
                QStringLiteral("Plik \"%1\" zmienił się na dysku od ostatniego odczytu. Zastąpić go ?").arg(shown), [&] {
                    return TfrZmiany::Present(session_.Owner(), shown, SplitLines(ReadFileBytes(PathBytes(file))), lines,
                                              TfrZmiany::TMode::Replace);
                }))
            return false;
        changed = !TFileStamp::OnDisk(file).SameBytes(asked);
    }
    // Runs after the last question and before the write, while the file still holds the old text.
    if (!KeepPreviousVersion(session_.Prompts(), session_.Owner(), file)) return false;
    SaveLines(PathBytes(file), lines);
    // Gives the watch the lines just written, so that this save is not taken for another program's
    // change.
    Opened(file, JoinLines(lines));
    languageSaved_ = text;
    emit MemoSaved();
    return true;
}

void TLanguagesPage::spDellangClick() {
    session_.Run([this] {
        if (!CurrentLanguage || !SettleLanguageEdits()) return;
        // Looked up after the edits are settled. A negative index means the current language is
        // already out of the list, so there is nothing to remove and the box is just refilled.
        const int index = script_->Languages.Items.IndexOf(CurrentLanguage);
        if (index >= 0)
            session_.Push(new TRemoveStep(*this, static_cast<std::size_t>(index)));
        else
            FillLanguages();
    });
}

void TLanguagesPage::SpeedButton13Click() {
    session_.Run([this] {
        // The new language becomes current when its step is pushed, so the old one's text has to
        // be settled while CurrentLanguage still points at it.
        if (!SettleLanguageEdits()) return;
        TLanguage language;
        if (!dialogs_.frNewLang || !dialogs_.frNewLang->AskLanguage(language)) return;
        session_.Push(new TAddStep(*this, std::move(language)));
    });
}
