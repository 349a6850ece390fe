#include "TSourcePage.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <utility>

#include "FileSystem.h"

#include "Prompts.h"
#include "TFileBar.h"
#include "TGlobalsPage.h"
#include "TLanguagesPage.h"
#include "TLevelsPage.h"
#include "TScript.h"
#include "TSession.h"
#include "TSourceMemo.h"
#include "Texts.h"
#include "TfrZmiany.h"

// What the window shows of the script beside the model: the pages' controls, the level and
// the language chosen, the group's edits not yet applied, and whether the memo holds typing.
struct TSourcePage::TWindowView {
    TGlobalsPage::TControls Globals;
    TLevelsPage::TView Levels;
    TLanguagesPage::TView Languages;
    bool Typed = false;
    // The memo's text, for a step that replaces it (a file read again).
    std::optional<QString> Memo;
};

// "Wczytaj z tekstu" and a file read again: the script read in place of the one before,
// which the step keeps whole for Undo; the window's view of each alike. A file read again
// puts its own text into the memo, and Undo brings back the memo's text and typing.
class TSourcePage::TReadBackStep : public TScriptStep {
public:
    TReadBackStep(TSourcePage& page, std::unique_ptr<TScript> read, TWindowView before,
                  const QString& name, std::optional<QString> memo = std::nullopt)
        : page_(page), other_(std::move(read)), before_(std::move(before)), memo_(std::move(memo)) {
        setText(name);
    }
    bool TouchesLevels() const override { return true; }
    bool TouchesLanguages() const override { return true; }
    bool EmptiesLanguages(bool) const override { return other_->Languages.Items.Empty(); }

    void undo() override {
        std::swap(page_.script_, other_);
        page_.PutView(before_);
    }
    void redo() override {
        std::swap(page_.script_, other_);
        if (!std::exchange(first_, false)) return page_.PutView(after_);
        // What the reader does not read keeps its value: the note as "Uwaga" holds it.
        page_.script_->Note = FromQ(page_.globals_.Controls().Texts.value(0));
        page_.globals_.ShowGlobals();
        page_.levels_.PutView({before_.Levels.Index, std::nullopt});
        page_.languages_.PutView(before_.Languages);
        if (memo_) page_.memo_.ShowText(*memo_);
        page_.TakeAsShown();
        after_ = page_.View();
        if (memo_) after_.Memo = std::move(memo_);
    }

private:
    TSourcePage& page_;
    // The script not shown now: the one read before the first redo, the one it replaced after.
    std::unique_ptr<TScript> other_;
    TWindowView before_;
    TWindowView after_;
    std::optional<QString> memo_;
    bool first_ = true;
};

TSourcePage::TSourcePage(TSourceMemo& memo, std::unique_ptr<TScript>& script, TSession& session,
                         TGlobalsPage& globals, TLevelsPage& levels, TLanguagesPage& languages,
                         QObject* parent)
    : QObject(parent), memo_(memo), script_(script), session_(session), globals_(globals),
      levels_(levels), languages_(languages), bar_(TFileBar::Above(&memo)) {
    connect(memo_.document(), &QTextDocument::modificationChanged, this, &TSourcePage::TypingChanged);
    bar_->Follow(watch_);
    connect(bar_, &TFileBar::ReloadClicked, this, [this] { session_.Run([this] { Reload(); }); });
    connect(bar_, &TFileBar::CompareClicked, this, [this] { session_.Run([this] { Compare(); }); });
}

TSourcePage::~TSourcePage() = default;

void TSourcePage::Show(const QString& text) {
    memo_.ShowText(text);
    TakeAsShown();
}

void TSourcePage::Show(const TLines& lines) { Show(MemoText(lines)); }

void TSourcePage::TakeAsShown() { memo_.document()->setModified(false); }

void TSourcePage::ShowTyped(const std::string& bytes) {
    memo_.ShowText(MemoText(SplitLines(bytes)));
    memo_.document()->setModified(true);
}

bool TSourcePage::HoldsTyping() const { return memo_.document()->isModified(); }

std::string TSourcePage::Bytes() const { return JoinLines(MemoLines(memo_.toPlainText())); }

TSourcePage::TWindowView TSourcePage::View(bool withMemo) const {
    TWindowView view{globals_.Controls(), levels_.View(), languages_.View(), HoldsTyping(), std::nullopt};
    if (withMemo) view.Memo = memo_.toPlainText();
    return view;
}

void TSourcePage::PutView(const TWindowView& view) {
    globals_.PutControls(view.Globals);
    levels_.PutView(view.Levels);
    languages_.PutView(view.Languages);
    if (view.Memo) memo_.ShowText(*view.Memo);
    memo_.document()->setModified(view.Typed);
}

bool TSourcePage::ReadBack() {
    const std::string bytes = Bytes();
    if (!IsScriptText(bytes)) {
        session_.Prompts().Error(session_.Owner(), QStringLiteral("Nieprawidłowy plik skryptu !"));
        return false;
    }
    // Read into a fresh script: an error leaves the one being edited, and the memo's text,
    // as they were.
    auto read = std::make_unique<TScript>();
    read->ReadFromText(bytes);
    session_.Push(new TReadBackStep(*this, std::move(read), View(), QStringLiteral("Wczytaj z tekstu")));
    return true;
}

bool TSourcePage::ConfirmReplace(const QString& fileName, bool changed) {
    const QString shown = QDir::toNativeSeparators(fileName);
    changed = changed || (watch_.IsFor(fileName) && watch_.ChangedOnDisk());
    const QString question = changed
                                 ? QStringLiteral("Plik \"%1\" zmienił się na dysku od ostatniego odczytu. Zastąpić go ?")
                                 : QStringLiteral("Plik \"%1\" już istnieje.\nCzy zastąpić go ?");
    return session_.Prompts().ReplaceQuestion(session_.Owner(), question.arg(shown), [&] {
        // Both as the file's code page 1250 bytes, split as the reader splits them.
        return TfrZmiany::Present(session_.Owner(), shown, SplitLines(ReadFileBytes(PathBytes(fileName))),
                                  MemoLines(memo_.toPlainText()), TfrZmiany::TMode::Replace);
    });
}

void TSourcePage::Opened(const QString& file, const std::string& bytes) {
    watch_.Watch(file, bytes);
    bar_->hide();
}

void TSourcePage::Closed() {
    watch_.Stop();
    bar_->hide();
}

void TSourcePage::Reload() {
    const QString file = watch_.File();
    if (file.isEmpty()) return;
    // Undo brings all of it back, but the user should know it goes.
    if ((session_.IsChanged() || levels_.LevelEdited()) &&
        !session_.Prompts().Question(session_.Owner(),
                                     QStringLiteral("Wczytanie pliku zastąpi niezapisane zmiany. Kontynuować ?")))
        return;
    if (!languages_.SettleLanguageEdits()) return;
    const std::string bytes = ReadFileBytes(PathBytes(file));
    if (!IsScriptText(bytes)) {
        session_.Prompts().Error(session_.Owner(), QStringLiteral("Nieprawidłowy plik skryptu !"));
        return;
    }
    // An error the reader finds is told, naming its line; nothing is replaced then.
    auto read = std::make_unique<TScript>();
    read->ReadFromText(bytes);
    session_.Push(new TReadBackStep(*this, std::move(read), View(true),
                                    QStringLiteral("Wczytaj ponownie %1").arg(QFileInfo(file).fileName()),
                                    MemoText(SplitLines(bytes))));
    // The script is the file's now: saved.
    session_.MarkSaved();
    Opened(file, bytes);
}

void TSourcePage::Compare() {
    const QString file = watch_.File();
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    TfrZmiany::Present(session_.Owner(), QDir::toNativeSeparators(file), SplitLines(ReadFileBytes(PathBytes(file))),
                       MemoLines(memo_.toPlainText()), TfrZmiany::TMode::Look);
}
