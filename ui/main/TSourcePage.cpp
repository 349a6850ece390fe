#include "TSourcePage.h"

#include <QDir>
#include <QTextDocument>
#include <utility>

#include "FileSystem.h"

#include "Prompts.h"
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
};

// "Wczytaj z tekstu": the script read from the memo in place of the one before, which the
// step keeps whole for Undo; the window's view of each alike.
class TSourcePage::TReadBackStep : public TScriptStep {
public:
    TReadBackStep(TSourcePage& page, std::unique_ptr<TScript> read, TWindowView before)
        : page_(page), other_(std::move(read)), before_(std::move(before)) {
        setText(QStringLiteral("Wczytaj z tekstu"));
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
        page_.TakeAsShown();
        after_ = page_.View();
    }

private:
    TSourcePage& page_;
    // The script not shown now: the one read before the first redo, the one it replaced after.
    std::unique_ptr<TScript> other_;
    TWindowView before_;
    TWindowView after_;
    bool first_ = true;
};

TSourcePage::TSourcePage(TSourceMemo& memo, std::unique_ptr<TScript>& script, TSession& session,
                         TGlobalsPage& globals, TLevelsPage& levels, TLanguagesPage& languages,
                         QObject* parent)
    : QObject(parent), memo_(memo), script_(script), session_(session), globals_(globals),
      levels_(levels), languages_(languages) {
    connect(memo_.document(), &QTextDocument::modificationChanged, this, &TSourcePage::TypingChanged);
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

TSourcePage::TWindowView TSourcePage::View() const {
    return {globals_.Controls(), levels_.View(), languages_.View(), HoldsTyping()};
}

void TSourcePage::PutView(const TWindowView& view) {
    globals_.PutControls(view.Globals);
    levels_.PutView(view.Levels);
    languages_.PutView(view.Languages);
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
    session_.Push(new TReadBackStep(*this, std::move(read), View()));
    return true;
}

bool TSourcePage::ConfirmReplace(const QString& fileName) {
    const QString shown = QDir::toNativeSeparators(fileName);
    return session_.Prompts().ReplaceQuestion(
        session_.Owner(), QStringLiteral("Plik \"%1\" już istnieje.\nCzy zastąpić go ?").arg(shown), [&] {
            // Both as the file's code page 1250 bytes, split as the reader splits them.
            const TLines onDisk = SplitLines(ReadFileBytes(PathBytes(fileName)));
            if (!changes_) changes_ = new TfrZmiany(session_.Owner());
            return changes_->ShowChanges(shown, onDisk, MemoLines(memo_.toPlainText()), TfrZmiany::TMode::Replace);
        });
}
