#include "TfrInne.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <memory>

#include "CommandGuard.h"
#include "Prompts.h"
#include "TLevel.h"
#include "Texts.h"
#include "TfrItem.h"
#include "ui_TfrInne.h"

namespace {

// A list box's tag: 1 Puzzle, 2 PuzzleCombo, 3 Pickup, 4 Key (set in the form).
int TagOf(const QListWidget* list) {
    return list->property("tag").toInt();
}

// The level's item list that a list box's tag selects.
OwnedList<TItem>& ItemsOf(TLevel& level, int tag) {
    switch (tag) {
        case 1:
            return level.Puzzles;
        case 2:
            return level.PuzzleCombos;
        case 3:
            return level.Pickups;
        default:
            return level.Keys;
    }
}

// Only puzzle combinations carry a second number.
bool HasNr2(int tag) {
    return tag == 2;
}

// The Menu key or Shift+F10, the keyboard's ways to ask for a context menu.
bool IsMenuKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// The selected line's number, or -1 when no line is selected.
int SelectedLine(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace

TfrInne::TfrInne(IPrompts& prompts, TfrItem& itemEditor, QWidget* parent)
    : TEditingDialog(parent), ui(new Ui::frInne), prompts_(prompts), itemEditor_(itemEditor) {
    ui->setupUi(this);
    ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(ui->Dodaj1);
    PopupMenu1->addAction(ui->Usu1);
    PopupMenu1->addAction(ui->Wlasciwosci1);
    connect(ui->Dodaj1, &QAction::triggered, this, [this] { Command([this] { Dodaj1Click(); }); });
    connect(ui->Usu1, &QAction::triggered, this, [this] { Command([this] { Usu1Click(); }); });
    connect(ui->Wlasciwosci1, &QAction::triggered, this,
            [this] { Command([this] { Wlasciwosci1Click(); }); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrInne::SpeedButton1Click);
    SetOkButton(ui->SpeedButton1);

    lists_ = {ui->lsPuzzle, ui->lsPuzzleCombo, ui->lsPickup, ui->lsKey};
    // A level can hold many items: room a designer gives the dialog goes to the lists; the
    // OK bar below them stays as wide as it opens.
    AllowGrowing({ui->lsPuzzle, ui->lsPuzzleCombo, ui->lsPickup, ui->lsKey}, {ui->SpeedButton1});
    for (QListWidget* list : lists_) {
        // Presses arrive at the viewport; keyboard focus at the list box itself.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& pos) { ShowPopup(list, pos); });
    }
}

TfrInne::~TfrInne() {
    delete ui;
}

template <typename F>
void TfrInne::Command(F&& f) {
    RunGuarded(this, prompts_, std::forward<F>(f));
}

void TfrInne::EditItems(TLevel& level) {
    EditedLevel = &level;
    FillLists();
    ActiveList = nullptr;
    // The dialog opens on its OK button, so a keyboard user picks a list with Tab first.
    ui->SpeedButton1->setFocus();
    exec();
}

void TfrInne::FillLists() {
    for (QListWidget* list : lists_) {
        list->clear();
        for (const auto& item : ItemsOf(*EditedLevel, TagOf(list))) list->addItem(ToQ(item->Name));
    }
}

bool TfrInne::eventFilter(QObject* watched, QEvent* event) {
    for (QListWidget* list : lists_) {
        if (event->type() == QEvent::MouseButtonPress && watched == list->viewport()) {
            GroupBox1MouseDown(list);
        } else if (event->type() == QEvent::FocusIn && watched == list) {
            // Reaching a list by the keyboard counts like a press; focus that comes back
            // with the window or after the menu closes does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason)
                GroupBox1MouseDown(list);
        } else if (event->type() == QEvent::KeyPress && watched == list &&
                   IsMenuKey(static_cast<QKeyEvent*>(event))) {
            // Not every platform turns these keys into a context menu request; where one
            // does, the menu is open already and the second request is ignored.
            QListWidgetItem* current = list->currentItem();
            ShowPopup(list, current ? list->visualItemRect(current).center()
                                    : list->viewport()->rect().center());
            return true;
        }
    }
    return TEditingDialog::eventFilter(watched, event);
}

void TfrInne::GroupBox1MouseDown(QListWidget* list) {
    ActiveList = list;
}

void TfrInne::ShowPopup(QListWidget* list, const QPoint& viewportPos) {
    if (PopupMenu1->isVisible()) return;
    PopupMenu1->popup(list->viewport()->mapToGlobal(viewportPos));
}

void TfrInne::Dodaj1Click() {
    if (!ActiveList) return;
    const int tag = TagOf(ActiveList);
    auto item = std::make_unique<TItem>();
    if (itemEditor_.EditItem(HasNr2(tag), *item)) {
        ItemsOf(*EditedLevel, tag).Add(std::move(item));
        emit Changed();
    }
    FillLists();
}

void TfrInne::Usu1Click() {
    if (!ActiveList) return;
    const int line = SelectedLine(ActiveList);
    if (line < 0) return;
    if (!prompts_.WarningQuestion(this, QStringLiteral("Czy na pewno chcesz usunąć ?"))) return;
    ItemsOf(*EditedLevel, TagOf(ActiveList)).Delete(static_cast<std::size_t>(line));
    emit Changed();
    FillLists();
}

void TfrInne::Wlasciwosci1Click() {
    if (!ActiveList) return;
    const int line = SelectedLine(ActiveList);
    if (line < 0) return;
    const int tag = TagOf(ActiveList);
    TItem& stored = ItemsOf(*EditedLevel, tag).Get(static_cast<std::size_t>(line));
    // The editor works on a copy: the stored item changes only when the edit completes.
    TItem copy = stored;
    // OK with nothing edited changes nothing, and is no change of the level.
    if (itemEditor_.EditItem(HasNr2(tag), copy) &&
        (copy.Name != stored.Name || copy.Nr1 != stored.Nr1 || copy.Nr2 != stored.Nr2 ||
         copy.Data.view() != stored.Data.view())) {
        stored = copy;
        emit Changed();
    }
    FillLists();
}

void TfrInne::SpeedButton1Click() {
    close();
}
