/*
 * Shows the script's levels in a combo box and lets one of them, CurrentLevel, be edited in a
 * group of widgets. Typed values stay in the widgets until ApplyLevel turns them into a step, and
 * commands that would replace the group's contents first settle those edits. Changes to the model
 * go to the session as steps whose redo makes the change and whose undo reverses it; most then
 * call ShowTouched to bring the page back in line. Steps remember levels by their place in the
 * list, so they are right only when undone and redone in strict order. Combo box rows match places
 * in the list, and levelChoice_ holds the row to return to when a choice is called off.
 */
#include "TLevelsPage.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QScopeGuard>
#include <QStyle>

#include "Codecs.h"
#include "Errors.h"
#include "Prompts.h"
#include "TMaxLengthValidator.h"
#include "TScript.h"
#include "TSession.h"
#include "Texts.h"
#include "TfrCamera.h"
#include "TfrInne.h"
#include "TfrLayer.h"
#include "ui_LevelsPage.h"

namespace {

// The values of a level that the group edits.
struct TLevelValues {
    std::string Name;
    std::string FileName;
    std::uint16_t Track = 0;
    std::string Legend;
    bool Horizon = false;
    bool Lightning = false;
    bool ColAddHorizon = false;
    bool YoungLara = false;
    bool UVRotate = false;

    static TLevelValues Of(const TLevel& l) {
        // The values are matched by position, so this order must follow the field order above. Two
        // of the five neighbouring bools swapped would still compile.
        return {l.Name,    l.FileName,  l.Track,         l.Legend,    l.Horizon,
                l.Lightning, l.ColAddHorizon, l.YoungLara, l.UVRotate};
    }
    // Only these nine values are written. The level's colour, camera and item lists stay as they
    // are, so undoing an Apply cannot disturb what other steps changed.
    void Into(TLevel& l) const {
        l.Name = Name;
        l.FileName = FileName;
        l.Track = Track;
        l.Legend = Legend;
        l.Horizon = Horizon;
        l.Lightning = Lightning;
        l.ColAddHorizon = ColAddHorizon;
        l.YoungLara = YoungLara;
        l.UVRotate = UVRotate;
    }
    // Compares member by member, so a field added to the struct is included at once. ApplyLevel
    // relies on it to avoid pushing a step that changes nothing.
    bool operator==(const TLevelValues&) const = default;
};

QString LevelName(const TLevel& level) { return ToQ(level.Name); }

}  // namespace

// "Zastosuj": the level's values before and after.
class TLevelsPage::TApplyStep : public TScriptStep {
public:
    // `refill`: the user's own Apply refills the level list; one cut short by a track that
    // does not convert leaves it as it was.
    TApplyStep(TLevelsPage& page, int index, TLevelValues before, TLevelValues after, bool refill)
        : page_(page), index_(index), before_(std::move(before)), after_(std::move(after)),
          refill_(refill) {
        // The title carries the new name: renaming "A" to "B" gives "Zastosuj planszę B".
        setText(QStringLiteral("Zastosuj planszę %1").arg(ToQ(after_.Name)));
    }
    bool TouchesLevels() const override { return true; }
    void undo() override {
        // The level is looked up by place at each undo and redo instead of being kept as a
        // pointer, so the step still finds it after the list has been rebuilt with other objects.
        before_.Into(page_.script_->Levels.Items[static_cast<std::size_t>(index_)]);
        page_.ShowTouched(index_);
    }
    void redo() override {
        after_.Into(page_.script_->Levels.Items[static_cast<std::size_t>(index_)]);
        // Applied by the user: the list shows the new name; the group already shows it.
        if (!std::exchange(first_, false))
            page_.ShowTouched(index_);
        else if (refill_)
            page_.FillLevels();
    }

private:
    TLevelsPage& page_;
    int index_;
    TLevelValues before_;
    TLevelValues after_;
    bool refill_;
    // True until the first redo, which is the user's own action. std::exchange reads and clears it
    // together, so each later redo takes the other branch.
    bool first_ = true;
};

// "Dodaj": a level with the defaults at the end of the list.
class TLevelsPage::TAddStep : public TScriptStep {
public:
    // The count before insertion is the new level's place: with three levels index_ is 3, the end
    // of the list. Nothing is inserted until redo runs.
    explicit TAddStep(TLevelsPage& page)
        : page_(page), level_(std::make_unique<TLevel>()),
          index_(static_cast<int>(page.script_->Levels.Items.Count())),
          before_(page.script_->Levels.Items.IndexOf(page.CurrentLevel)) {
        setText(QStringLiteral("Dodaj planszę"));
    }
    bool TouchesLevels() const override { return true; }
    void undo() override {
        // Delete hands the level back to the step, so a later redo inserts the same object with
        // everything it holds. ShowTouched then returns to the level that was current before, or
        // to none when before_ is negative.
        level_ = page_.script_->Levels.Items.Delete(static_cast<std::size_t>(index_));
        page_.ShowTouched(before_);
    }
    void redo() override {
        // The raw pointer is taken before the move, because level_ is empty afterwards and the
        // first run still needs the address for CurrentLevel.
        TLevel* level = level_.get();
        page_.script_->Levels.Items.Insert(static_cast<std::size_t>(index_), std::move(level_));
        if (std::exchange(first_, false)) {
            page_.CurrentLevel = level;
            page_.ShowLevel();
            page_.FillLevels();
        } else {
            page_.ShowTouched(index_);
        }
    }

private:
    TLevelsPage& page_;
    // Owns the level while it is out of the list, and is empty while the list owns it.
    std::unique_ptr<TLevel> level_;
    int index_;
    // The level current before, shown again when the step is undone.
    int before_;
    bool first_ = true;
};

// "Usuń": the level taken out, kept whole for Undo.
class TLevelsPage::TDeleteStep : public TScriptStep {
public:
    TDeleteStep(TLevelsPage& page, int index) : page_(page), index_(index) {
        // The title is made here because the level is still in the list; after redo the same index
        // would name another level or none.
        setText(QStringLiteral("Usuń planszę %1")
                    .arg(LevelName(page.script_->Levels.Items[static_cast<std::size_t>(index)])));
    }
    bool TouchesLevels() const override { return true; }
    void undo() override {
        page_.script_->Levels.Items.Insert(static_cast<std::size_t>(index_), std::move(level_));
        page_.ShowTouched(index_);
    }
    void redo() override {
        auto& items = page_.script_->Levels.Items;
        // The step takes ownership, so the level outlives its removal and undo can put it back
        // whole. CurrentLevel may still point to it and has to be set anew before the page is
        // refreshed.
        level_ = items.Delete(static_cast<std::size_t>(index_));
        // The first level becomes current, whichever was deleted.
        page_.CurrentLevel = items.Empty() ? nullptr : &items[0];
        // With no level left this returns at once and the widgets keep their old text;
        // ApplyEnablingRules disables the group when there is no current level.
        page_.ShowLevel();
        page_.FillLevels();
        // This step does not go through ShowTouched, so it has to ask for the page itself when the
        // deletion is done again.
        if (!std::exchange(first_, false)) emit page_.ShowPage(&page_);
    }

private:
    TLevelsPage& page_;
    int index_;
    std::unique_ptr<TLevel> level_;
    bool first_ = true;
};

// An accepted colour or camera dialog: one part of a level before and after.
template <typename Part>
class TLevelsPage::TPartStep : public TScriptStep {
public:
    // The part is named by a pointer to member, so one class serves both Layer1 and LoadCamera.
    // Both values are passed in because the dialog has already changed the level by the time the
    // step is made.
    TPartStep(TLevelsPage& page, int index, Part TLevel::*part, Part before, Part after,
              const QString& text)
        : page_(page), index_(index), part_(part), before_(before), after_(after) {
        setText(text);
    }
    bool TouchesLevels() const override { return true; }
    void undo() override {
        Level().*part_ = before_;
        page_.ShowTouched(index_);
    }
    void redo() override {
        // On the first run this writes the value the dialog has already put there; on later runs
        // it makes the actual change.
        Level().*part_ = after_;
        // The dialog's own change: the group, which may hold edits, is left alone.
        if (!std::exchange(first_, false)) page_.ShowTouched(index_);
    }

private:
    TLevel& Level() { return page_.script_->Levels.Items[static_cast<std::size_t>(index_)]; }

    TLevelsPage& page_;
    int index_;
    Part TLevel::*part_;
    Part before_;
    Part after_;
    bool first_ = true;
};

// One change in the items dialog: the level's four item lists before and after.
class TLevelsPage::TItemsStep : public TScriptStep {
public:
    // The snapshots are shared because the state after one change is also the state before the
    // next. Two changes in a row, A to B to C, need three copies of the level, not four.
    TItemsStep(TLevelsPage& page, int index, std::shared_ptr<const TLevel> before,
               std::shared_ptr<const TLevel> after)
        : page_(page), index_(index), before_(std::move(before)), after_(std::move(after)) {
        setText(QStringLiteral("Elementy planszy %1").arg(LevelName(*after_)));
    }
    bool TouchesLevels() const override { return true; }
    void undo() override { Put(*before_); }
    void redo() override {
        // The dialog has made the change itself, in the level it shows.
        if (std::exchange(first_, false)) return;
        Put(*after_);
    }

private:
    // The snapshots are whole levels, but only the item lists are copied back. A name or track in
    // an old snapshot therefore never overwrites the level's present one.
    void Put(const TLevel& items) {
        TLevel& level = page_.script_->Levels.Items[static_cast<std::size_t>(index_)];
        CopyItems(items.Puzzles, level.Puzzles);
        CopyItems(items.PuzzleCombos, level.PuzzleCombos);
        CopyItems(items.Keys, level.Keys);
        CopyItems(items.Pickups, level.Pickups);
        page_.ShowTouched(index_);
    }

    TLevelsPage& page_;
    int index_;
    std::shared_ptr<const TLevel> before_;
    std::shared_ptr<const TLevel> after_;
    bool first_ = true;
};

// "W górę", "W dół": a level moved from one place to the next.
class TLevelsPage::TMoveStep : public TScriptStep {
public:
    TMoveStep(TLevelsPage& page, int from, int to) : page_(page), from_(from), to_(to) {
        setText(QStringLiteral("%1 planszę %2")
                    .arg(to > from ? QStringLiteral("Przesuń w dół") : QStringLiteral("Przesuń w górę"),
                         LevelName(page.script_->Levels.Items[static_cast<std::size_t>(from)])));
    }
    bool TouchesLevels() const override { return true; }
    void undo() override { Move(to_, from_); }
    void redo() override { Move(from_, to_); }

private:
    void Move(int from, int to) {
        auto& items = page_.script_->Levels.Items;
        // The argument is evaluated first, so the level is out of the list before Insert runs, and
        // `to` counts places in the shortened list. Moving 0 to 1 in A, B, C leaves B, C and then
        // gives B, A, C; undo moves 1 to 0 and restores A, B, C.
        items.Insert(static_cast<std::size_t>(to), items.Delete(static_cast<std::size_t>(from)));
        page_.ShowTouched(to);
    }

    TLevelsPage& page_;
    int from_;
    int to_;
};

// "Powiel": a copy of a level, items and all, right after it.
class TLevelsPage::TCopyStep : public TScriptStep {
public:
    // The copy is made once, when the step is created, so it holds the source level as it was
    // then.
    TCopyStep(TLevelsPage& page, int index)
        : page_(page), index_(index), copy_(CopyLevel(page.script_->Levels.Items[static_cast<std::size_t>(index)])) {
        setText(QStringLiteral("Powiel planszę %1").arg(LevelName(*copy_)));
    }
    bool TouchesLevels() const override { return true; }
    void undo() override {
        // The source stays at index_ and the copy sits one place after it. Taking the copy back
        // into the step lets redo insert the same object again.
        copy_ = page_.script_->Levels.Items.Delete(static_cast<std::size_t>(index_ + 1));
        page_.ShowTouched(index_);
    }
    // No first-run case is needed: the copy becomes current and is shown every time, and the
    // caller has settled the group's edits beforehand.
    void redo() override {
        page_.script_->Levels.Items.Insert(static_cast<std::size_t>(index_ + 1), std::move(copy_));
        page_.ShowTouched(index_ + 1);
    }

private:
    TLevelsPage& page_;
    int index_;
    std::unique_ptr<TLevel> copy_;
};

TLevelsPage::TLevelsPage(std::unique_ptr<TScript>& script, TSession& session, TDialogs& dialogs,
                         QWidget* parent)
    : QWidget(parent), ui(new Ui::LevelsPage), script_(script), session_(session), dialogs_(dialogs) {
    ui->setupUi(this);
    QStyle* s = style();
    ui->SpeedButton4->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    ui->SpeedButton2->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ui->spDel->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    ui->SpeedButton8->setIcon(s->standardIcon(QStyle::SP_FileDialogListView));
    ui->SpeedButton9->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    ui->SpeedButton10->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));

    // At most four characters can be typed as a level's track, yet a stored track of five
    // digits is shown whole.
    ui->edLevelSnd->setMaxLength(32767);
    ui->edLevelSnd->setValidator(new TMaxLengthValidator(4, ui->edLevelSnd));

    // QComboBox emits activated only for the user's choice, not for setCurrentIndex, so the page
    // can set the row itself without starting LevelSelect again.
    connect(ui->cbLevels, &QComboBox::activated, this, &TLevelsPage::LevelSelect);
    connect(ui->SpeedButton9, &QToolButton::clicked, this, &TLevelsPage::SpeedButton9Click);
    connect(ui->SpeedButton10, &QToolButton::clicked, this, &TLevelsPage::SpeedButton10Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TLevelsPage::SpeedButton2Click);
    connect(ui->spDel, &QToolButton::clicked, this, &TLevelsPage::spDelClick);
    connect(ui->SpeedButton11, &QToolButton::clicked, this, &TLevelsPage::SpeedButton11Click);
    connect(ui->SpeedButton12, &QToolButton::clicked, this, &TLevelsPage::SpeedButton12Click);
    connect(ui->SpeedButton8, &QToolButton::clicked, this, &TLevelsPage::SpeedButton8Click);
    connect(ui->spUp, &QToolButton::clicked, this, &TLevelsPage::spUpClick);
    connect(ui->spDown, &QToolButton::clicked, this, &TLevelsPage::spDownClick);
    connect(ui->spCopy, &QToolButton::clicked, this, &TLevelsPage::spCopyClick);
    ui->spUp->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    ui->spDown->setIcon(s->standardIcon(QStyle::SP_ArrowDown));
    ui->spCopy->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));

    // A level of thousands is found by part of its name: the list offers every level that
    // holds what is typed, and Enter takes the next one that does.
    auto* completer = new QCompleter(ui->cbLevels->model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(15);
    ui->edFind->setCompleter(completer);
    // The overload with the index is used because level names may repeat, and text alone would not
    // tell which of them was picked.
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this, completer](const QModelIndex& index) {
                // The index counts rows of the filtered popup and has to be mapped back to the
                // list. If the typed text matches levels 2 and 7, the second entry is row 1 in the
                // popup and maps to row 7.
                const auto* proxy = qobject_cast<const QAbstractProxyModel*>(completer->completionModel());
                LevelSelect(proxy ? proxy->mapToSource(index).row() : index.row());
            });
    connect(ui->edFind, &QLineEdit::returnPressed, this, [this] {
        // While the popup is open, the choice comes through the completer's own signal. Searching
        // as well would answer one key press twice.
        if (!ui->edFind->completer()->popup()->isVisible()) FindLevel(ui->edFind->text());
    });

    // textEdited and, below, clicked are emitted for the user's actions but not for setText or
    // setChecked, so filling the group from the model does not count as an edit.
    for (QLineEdit* e : {ui->edLevelName, ui->edLevelFile, ui->edLevelSnd, ui->edLegend})
        connect(e, &QLineEdit::textEdited, this, &TLevelsPage::GroupEdited);
    for (QCheckBox* b : {ui->CheckBox6, ui->CheckBox7, ui->CheckBox8, ui->CheckBox9, ui->CheckBox10})
        connect(b, &QCheckBox::clicked, this, &TLevelsPage::GroupEdited);
}

TLevelsPage::~TLevelsPage() { delete ui; }

// Overwrites whatever is typed in the group with the model's values, so callers that must not lose
// edits settle them first. Without a current level the widgets are left untouched.
void TLevelsPage::ShowLevel() {
    if (!CurrentLevel) return;
    const TLevel& l = *CurrentLevel;
    ui->edLevelName->setText(ToQ(l.Name));
    ui->edLevelFile->setText(ToQ(l.FileName));
    ui->edLevelSnd->setText(QString::number(l.Track));
    ui->edLegend->setText(ToQ(l.Legend));
    ui->CheckBox6->setChecked(l.Horizon);
    ui->CheckBox7->setChecked(l.Lightning);
    ui->CheckBox8->setChecked(l.ColAddHorizon);
    ui->CheckBox9->setChecked(l.YoungLara);
    ui->CheckBox10->setChecked(l.UVRotate);
}

// Rebuilds the rows in the order of the list, which lets a row number serve as a place in it.
// CurrentLevel is neither read nor changed, so a level can be current while no row is selected.
void TLevelsPage::FillLevels() {
    QStringList names;
    names.reserve(static_cast<qsizetype>(script_->Levels.Items.Count()));
    for (const auto& level : script_->Levels.Items) names.append(ToQ(level->Name));
    ui->cbLevels->clear();
    ui->cbLevels->addItems(names);
    // Adding items to an empty combo box makes Qt select the first one, which would suggest a
    // choice nobody made.
    ui->cbLevels->setCurrentIndex(-1);
    levelChoice_ = -1;
}

void TLevelsPage::Forget() {
    CurrentLevel = nullptr;
    FillLevels();
}

// Steps call this after changing the model. The group is reloaded, so unsaved text in it is
// replaced. An index outside the list, such as -1 from an Add made with no current level, leaves
// no level current.
void TLevelsPage::ShowTouched(int index) {
    const auto count = static_cast<int>(script_->Levels.Items.Count());
    CurrentLevel = index >= 0 && index < count ? &script_->Levels.Items[static_cast<std::size_t>(index)]
                                               : nullptr;
    ShowLevel();
    FillLevels();
    if (CurrentLevel) {
        // This has to follow FillLevels, which clears both the selected row and levelChoice_.
        ui->cbLevels->setCurrentIndex(index);
        levelChoice_ = index;
    }
    emit ShowPage(this);
}

void TLevelsPage::ApplyEnablingRules() {
    // Done first because every rule below depends on CurrentLevel. An empty combo box means there
    // is no level it could still refer to.
    if (ui->cbLevels->count() == 0) CurrentLevel = nullptr;
    // The script may be absent here; the count is then 0. It is dereferenced below only when a
    // level is current.
    const int count = script_ ? static_cast<int>(script_->Levels.Items.Count()) : 0;
    const int index = CurrentLevel ? script_->Levels.Items.IndexOf(CurrentLevel) : -1;
    ui->spDel->setEnabled(count > 0);
    ui->gbLevel->setEnabled(CurrentLevel != nullptr);
    ui->spUp->setEnabled(index > 0);
    // With three levels, index 1 allows a move down because 2 < 3, while index 2 does not because
    // 3 is not less than 3.
    ui->spDown->setEnabled(index >= 0 && index + 1 < count);
    ui->spCopy->setEnabled(index >= 0);
    // The current level's place in the script, the order of the game.
    ui->lbPlace->setText(count == 0 ? QString()
                                    : QStringLiteral("%1 / %2")
                                          .arg(index >= 0 ? QString::number(index + 1) : QStringLiteral("–"))
                                          .arg(count));
}

// Compares the widgets with the model each time instead of keeping a flag, so a change that is
// typed and then typed back is no longer an edit.
bool TLevelsPage::LevelEdited() const {
    if (!CurrentLevel) return false;
    const TLevel& l = *CurrentLevel;
    // Compared as the model would store them: a letter outside the code page is stored as
    // "?" and must not count as an edit for ever after.
    bool trackEdited = true;
    try {
        // Narrowed to 16 bits just as in ApplyLevel, so the track differs here exactly when
        // applying would change it; a result of -1 becomes 65535 in both places. Text that does
        // not convert leaves trackEdited true and so counts as an edit.
        trackEdited = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edLevelSnd->text()))) != l.Track;
    } catch (const EConvertError&) {
    }
    return FromQ(ui->edLevelName->text()) != l.Name || FromQ(ui->edLevelFile->text()) != l.FileName ||
           trackEdited || FromQ(ui->edLegend->text()) != l.Legend ||
           ui->CheckBox6->isChecked() != l.Horizon || ui->CheckBox7->isChecked() != l.Lightning ||
           ui->CheckBox8->isChecked() != l.ColAddHorizon || ui->CheckBox9->isChecked() != l.YoungLara ||
           ui->CheckBox10->isChecked() != l.UVRotate;
}

// True means the caller may go on and replace the group's contents. When ApplyLevel runs here it
// pushes its own step, so the caller's step follows it in the history and the two are undone
// separately.
bool TLevelsPage::SettleLevelEdits() {
    // A failed "Zastosuj" throws, which ends the command.
    return !LevelEdited() ||
           session_.AskBeforeDropping(QStringLiteral("Zastosować zmiany planszy ?"), [this] {
               ApplyLevel();
               return true;
           });
}

std::optional<TRecoveryCopy::LevelGroup> TLevelsPage::GroupEdits() const {
    if (!LevelEdited()) return std::nullopt;
    TRecoveryCopy::LevelGroup g;
    // LevelEdited has returned true, so CurrentLevel is set. If the list did not hold it, -1 would
    // become 4294967295, which the range check in RestoreGroupEdits turns away.
    g.Index = static_cast<std::uint32_t>(script_->Levels.Items.IndexOf(CurrentLevel));
    g.Name = FromQ(ui->edLevelName->text());
    g.FileName = FromQ(ui->edLevelFile->text());
    // The track is kept as typed, so text that is not yet a number also survives.
    g.Track = FromQ(ui->edLevelSnd->text());
    g.Legend = FromQ(ui->edLegend->text());
    g.Horizon = ui->CheckBox6->isChecked();
    g.Lightning = ui->CheckBox7->isChecked();
    g.ColAddHorizon = ui->CheckBox8->isChecked();
    g.YoungLara = ui->CheckBox9->isChecked();
    g.UVRotate = ui->CheckBox10->isChecked();
    return g;
}

// Puts the saved text in the widgets only; the model keeps its own values. LevelEdited therefore
// reports the difference, and the user can still apply or drop it.
void TLevelsPage::RestoreGroupEdits(const TRecoveryCopy::LevelGroup& g) {
    if (g.Index >= script_->Levels.Items.Count()) return;
    CurrentLevel = &script_->Levels.Items[g.Index];
    ui->cbLevels->setCurrentIndex(static_cast<int>(g.Index));
    levelChoice_ = static_cast<int>(g.Index);
    ui->edLevelName->setText(ToQ(g.Name));
    ui->edLevelFile->setText(ToQ(g.FileName));
    ui->edLevelSnd->setText(ToQ(g.Track));
    ui->edLegend->setText(ToQ(g.Legend));
    ui->CheckBox6->setChecked(g.Horizon);
    ui->CheckBox7->setChecked(g.Lightning);
    ui->CheckBox8->setChecked(g.ColAddHorizon);
    ui->CheckBox9->setChecked(g.YoungLara);
    ui->CheckBox10->setChecked(g.UVRotate);
}

TLevelsPage::TView TLevelsPage::View() const {
    // A level without unsaved edits is recorded by its place alone, and PutView then shows it from
    // the model.
    return {CurrentLevel ? script_->Levels.Items.IndexOf(CurrentLevel) : -1, GroupEdits()};
}

void TLevelsPage::PutView(const TView& view) {
    FillLevels();
    // The pointer may refer to a level of the script that was replaced. It is cleared without
    // being read, before anything below can use it.
    CurrentLevel = nullptr;
    if (view.Index < 0 || view.Index >= static_cast<int>(script_->Levels.Items.Count())) return;
    // The edits take the place of ShowLevel, and RestoreGroupEdits sets the current level and the
    // row itself.
    if (view.Edits) {
        RestoreGroupEdits(*view.Edits);
        return;
    }
    CurrentLevel = &script_->Levels.Items[static_cast<std::size_t>(view.Index)];
    ShowLevel();
    ui->cbLevels->setCurrentIndex(view.Index);
    levelChoice_ = view.Index;
}

// The common way in for the combo box, the completer, FindLevel and ChooseNearby, so edits are
// settled however a level is chosen. The last three arrive with the combo box still on its old
// row, which is why the row is set again below.
void TLevelsPage::LevelSelect(int index) {
    session_.Run([this, index] {
        // Also turns away -1, the row of an invalid index from the completer.
        if (index < 0 || static_cast<std::size_t>(index) >= script_->Levels.Items.Count()) return;
        // Called off or failed, the choice is undone: the group still shows its level.
        auto undoChoice = qScopeGuard([this] { ui->cbLevels->setCurrentIndex(levelChoice_); });
        if (!SettleLevelEdits()) return;
        // From here the choice stands. Until this line, a refusal or an exception from ApplyLevel
        // puts the old row back.
        undoChoice.dismiss();
        // Applying refilled the combo box; it shows the user's choice again.
        ui->cbLevels->setCurrentIndex(index);
        // Set again even if it was right before, because applying may have refilled the list and
        // reset it to -1.
        levelChoice_ = index;
        CurrentLevel = &script_->Levels.Items[static_cast<std::size_t>(index)];
        ShowLevel();
    });
}

void TLevelsPage::SpeedButton9Click() {
    session_.Run([this] { ApplyLevel(); });
}

// Collects the widgets into a second set of values and leaves the model alone; the pushed step's
// redo does the writing. The order matters: name and file are read before the track, so they are
// what is kept when the track does not convert.
void TLevelsPage::ApplyLevel() {
    if (!CurrentLevel) return;
    const int index = script_->Levels.Items.IndexOf(CurrentLevel);
    if (index < 0) return;
    const TLevelValues before = TLevelValues::Of(*CurrentLevel);
    TLevelValues after = before;
    after.Name = FromQ(ui->edLevelName->text());
    after.FileName = FromQ(ui->edLevelFile->text());
    try {
        after.Track = static_cast<std::uint16_t>(StrToInt(FromQ(ui->edLevelSnd->text())));
    } catch (const EConvertError&) {
        // The name and file are stored even when the track then fails to convert, and
        // that is a step of its own; the list is not refilled.
        if (!(after == before)) session_.Push(new TApplyStep(*this, index, before, after, false));
        // Passed on so that the calling command ends too: LevelSelect does not change level, and
        // the bad track stays in the group. Because that step leaves the list unfilled,
        // levelChoice_ still holds the row to go back to.
        throw;
    }
    after.Legend = FromQ(ui->edLegend->text());
    after.Horizon = ui->CheckBox6->isChecked();
    after.Lightning = ui->CheckBox7->isChecked();
    after.ColAddHorizon = ui->CheckBox8->isChecked();
    after.YoungLara = ui->CheckBox9->isChecked();
    after.UVRotate = ui->CheckBox10->isChecked();
    // With nothing changed the history gets no step, but the list is still refilled and its
    // selection cleared, as after a real Apply.
    if (after == before)
        FillLevels();
    else
        session_.Push(new TApplyStep(*this, index, before, after, true));
}

void TLevelsPage::SpeedButton10Click() {
    session_.Run([this] { ShowLevel(); });
}

void TLevelsPage::SpeedButton2Click() {
    session_.Run([this] {
        // Settled first because the new level's values replace the group's contents when the step
        // runs.
        if (!SettleLevelEdits()) return;
        session_.Push(new TAddStep(*this));
    });
}

void TLevelsPage::spDelClick() {
    session_.Run([this] {
        if (!SettleLevelEdits()) return;
        if (!session_.Prompts().WarningQuestion(session_.Owner(), QStringLiteral("Czy na pewno chcesz usunąć ?")))
            return;
        // Looked up after the edits are settled and the question answered, so the index fits the
        // list as it is when the step is made.
        const int index = script_->Levels.Items.IndexOf(CurrentLevel);
        if (index < 0) return;
        session_.Push(new TDeleteStep(*this, index));
    });
}

// Runs a dialog on one part of the current level and records the result as a step. `edit` receives
// the part by reference and returns whether the user accepted. The lambda captures the parameters
// by reference, so it must have run before this method returns.
template <typename Part, typename Edit>
void TLevelsPage::EditPart(Part TLevel::*part, const QString& step, Edit&& edit) {
    session_.Run([&] {
        if (!CurrentLevel) return;
        const int index = script_->Levels.Items.IndexOf(CurrentLevel);
        // A copy has to be taken before the dialog opens, since afterwards the level itself holds
        // the new value. It also shows when the user accepted without changing anything, which
        // makes no step.
        const Part before = CurrentLevel->*part;
        // The dialog writes into the level itself, and only when the user accepts.
        if (!edit(CurrentLevel->*part) || index < 0 || CurrentLevel->*part == before) return;
        session_.Push(new TPartStep<Part>(*this, index, part, before, CurrentLevel->*part,
                                          step.arg(LevelName(*CurrentLevel))));
    });
}

void TLevelsPage::SpeedButton11Click() {
    EditPart(&TLevel::Layer1, QStringLiteral("Kolor nieba planszy %1"), [this](TLayer1& layer) {
        // A missing dialog counts as not accepted, so EditPart pushes nothing.
        if (!dialogs_.frLayer) return false;
        dialogs_.frLayer->EditLayer(layer);
        return dialogs_.frLayer->Accepted;
    });
}

void TLevelsPage::SpeedButton12Click() {
    EditPart(&TLevel::LoadCamera, QStringLiteral("Obraz widoku planszy %1"), [this](TCamera& camera) {
        if (!dialogs_.frCamera) return false;
        dialogs_.frCamera->EditCamera(camera);
        return dialogs_.frCamera->Accepted;
    });
}

void TLevelsPage::SpeedButton8Click() {
    session_.Run([this] {
        if (!CurrentLevel || !dialogs_.frInne) return;
        const int index = script_->Levels.Items.IndexOf(CurrentLevel);
        if (index < 0) return;
        // Items change in the level as the user works in the dialog; each change is a step.
        std::shared_ptr<const TLevel> last = CopyLevel(*CurrentLevel);
        // `last` is captured by reference and moves forward with each change. Starting from A, the
        // first change pushes A to B and the second B to C, so each can be undone by itself.
        const auto changes = connect(dialogs_.frInne, &TfrInne::Changed, this, [this, index, &last] {
            std::shared_ptr<const TLevel> now = CopyLevel(*CurrentLevel);
            session_.Push(new TItemsStep(*this, index, last, now));
            last = std::move(now);
        });
        // Ends the connection on every way out, exceptions included. It is declared after `last`
        // and so runs before `last` is destroyed. A connection left behind would push each change
        // again the next time the dialog is opened.
        const auto stop = qScopeGuard([changes] { QObject::disconnect(changes); });
        dialogs_.frInne->EditItems(*CurrentLevel);
    });
}

// Settles the edits first because the step reloads the group through ShowTouched.
void TLevelsPage::MoveLevel(int delta) {
    session_.Run([this, delta] {
        if (!SettleLevelEdits()) return;
        const int index = script_->Levels.Items.IndexOf(CurrentLevel);
        const int to = index + delta;
        // Moves past either end are ignored: from place 0, a delta of -1 gives -1.
        if (index < 0 || to < 0 || to >= static_cast<int>(script_->Levels.Items.Count())) return;
        session_.Push(new TMoveStep(*this, index, to));
    });
}

void TLevelsPage::spUpClick() { MoveLevel(-1); }

void TLevelsPage::spDownClick() { MoveLevel(+1); }

void TLevelsPage::spCopyClick() {
    session_.Run([this] {
        // CopyLevel reads the model, not the widgets, so edits have to be applied beforehand to
        // appear in the copy.
        if (!SettleLevelEdits()) return;
        const int index = script_->Levels.Items.IndexOf(CurrentLevel);
        if (index >= 0) session_.Push(new TCopyStep(*this, index));
    });
}

void TLevelsPage::ChooseNearby(int delta) {
    const int count = static_cast<int>(script_->Levels.Items.Count());
    if (count == 0) return;
    const int index = script_->Levels.Items.IndexOf(CurrentLevel);
    // With no current level, going forward starts at the first level and going back at the last.
    // Otherwise the step is relative and does not wrap: with five levels, +1 from place 4 gives 5
    // and is ignored below.
    const int to = index < 0 ? (delta > 0 ? 0 : count - 1) : index + delta;
    if (to < 0 || to >= count || to == index) return;
    LevelSelect(to);
}

// Looks for the next level after the current one whose name contains the text, ignoring case and
// wrapping at the end, so repeated calls walk through the matches. If none matches, the choice
// stays as it is.
void TLevelsPage::FindLevel(const QString& text) {
    if (text.isEmpty()) return;
    const auto& items = script_->Levels.Items;
    const int count = static_cast<int>(items.Count());
    const int from = items.IndexOf(CurrentLevel);
    for (int step = 1; step <= count; ++step) {
        // With five levels and place 3 current, the order is 4, 0, 1, 2, 3, so the current level
        // is tried last. With none current, from is -1 and the search starts at 0. An empty list
        // never enters the loop, so there is no division by zero.
        const int i = (from + step) % count;
        if (ToQ(items[static_cast<std::size_t>(i)].Name).contains(text, Qt::CaseInsensitive)) {
            LevelSelect(i);
            return;
        }
    }
}
