// The items dialog "Inne" and the item editor "Element", driven through their real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CommandGuard.h"
#include "Errors.h"
#include "FakePrompts.h"
#include "DialogGrowth.h"
#include "ModalDriver.h"
#include "TLevel.h"
#include "TfrInne.h"
#include "TfrItem.h"

namespace {

using Kind = FakePrompts::Kind;

// The numbers are narrowed to eight bits, so a test should pass 0 to 255 to get back what it gave.
// The caller owns the item and either hands it to a list's Add or edits it directly.
std::unique_ptr<TItem> MakeItem(const std::string& name, int nr1 = 0, int nr2 = 0,
                                const std::string& data = {}) {
    auto item = std::make_unique<TItem>();
    item->Name = name;
    item->Nr1 = static_cast<std::uint8_t>(nr1);
    item->Nr2 = static_cast<std::uint8_t>(nr2);
    item->Data = data;
    return item;
}

// Reads the names from the level's own data, while Lines reads what the list box displays.
// Checking both shows that a command changed the level and also refreshed the display.
std::vector<std::string> Names(const OwnedList<TItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item->Name);
    return out;
}

QStringList Lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Finds the edit by its object name, not its label. A renamed widget gives null here, which Type
// and the text checks would then dereference.
QLineEdit* Edit(TfrItem& editor, const char* name) {
    return editor.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Replaces an edit's text by typing, as a user does. Letters outside ASCII come as the
// text of a key the keyboard has no code for, as from an input method.
void Type(QLineEdit* edit, const QString& text) {
    // Selecting everything and pressing Delete first means that an empty `text` still leaves the
    // edit empty, which the row with "" in the bad number test relies on.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Serves both the item editor and the items dialog, since both name their buttons alike:
// SpeedButton1 is OK in each, and SpeedButton2 cancels the editor.
void Click(QWidget* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

// Runs the action armed by Next on the item editor each time it is shown modally; the
// action closes it. An editor the action leaves open, or one shown with nothing armed, is
// closed as a failure, so that a broken editor or command fails the test instead of
// hanging it; an action still armed at the end is a showing that never came. Counts the
// showings, so that a command that must not open the editor can be checked.
class EditorDriver : public QObject {
public:
    // The filter sees the editor's events before the editor does. The driver keeps only a
    // reference, so the editor has to outlive it; the fixtures ensure this by declaring the driver
    // after the editor.
    explicit EditorDriver(TfrItem& editor) : editor_(editor) { editor_.installEventFilter(this); }
    ~EditorDriver() override {
        if (act_) ADD_FAILURE() << "the item editor was awaited and never shown";
    }
    // Arms the driver for the next showing; after a command that does not show the editor,
    // call Disarm.
    void Next(std::function<void()> act) { act_ = std::move(act); }
    // Also used around commands that must not open the editor: should one open it after all, it is
    // closed again and the test fails on its count of showings instead of on a hang.
    void Cancel() {
        Next([this] { Click(&editor_, "SpeedButton2"); });
    }
    // Needed before the test ends if the armed action was not used, because the destructor reports
    // an action that is still armed.
    void Disarm() { act_ = nullptr; }

    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &editor_ && event->type() == QEvent::Show) {
            // Counted whether or not an action is armed, so a check for 0 also catches a showing
            // nobody awaited.
            ++shown;
            // Shown, the editor starts its modal loop; the action runs from there.
            QTimer::singleShot(0, this, [this, act = std::exchange(act_, nullptr)] { Drive(act); });
        }
        // False lets the event go on to the editor, which still has to handle its own showing.
        return false;
    }

private:
    void Drive(const std::function<void()>& act) {
        // The editor may have been hidden again before the timer fired; there is then nothing to
        // drive or close.
        if (!editor_.isVisible()) return;
        if (!act) {
            CloseLeftOpen(editor_, "no showing of the item editor here");
            return;
        }
        EXPECT_EQ(QApplication::activeModalWidget(), &editor_) << "the item editor is not modal";
        act();
        CloseLeftOpen(editor_, "the item editor closes by the driver's action");
    }

    TfrItem& editor_;
    std::function<void()> act_;
};

// ---------------------------------------------------------------------------------------
// Item editor

class ItemEditorTest : public ::testing::Test {
protected:
    // Opens the editor on `item`, lets `act` fill the edits and presses OK.
    bool EditAndOk(TItem& item, bool enableNr2, const std::function<void()>& act) {
        // Armed before EditItem, because that call blocks until the editor closes and `act` runs
        // from inside it. Capturing by reference is sound for the same reason: the locals of this
        // method are still alive when the action runs.
        driver.Next([&] {
            act();
            Click(&editor, "SpeedButton1");
        });
        return editor.EditItem(enableNr2, item);
    }

    // The order of these members matters. The editor takes a reference to the prompts and the
    // driver one to the editor, so each is built after what it uses and destroyed before it.
    FakePrompts prompts;
    TfrItem editor{prompts};
    EditorDriver driver{editor};
};

TEST_F(ItemEditorTest, FillsTheEditsAndStoresThemOnOk) {
    auto item = MakeItem("Klucz", 5, 9, "dane");
    // Starts as the opposite of the expected value, so the check fails if the action never ran.
    bool nr2Enabled = false;
    QStringList shown;
    const bool accepted = EditAndOk(*item, true, [&] {
        // The texts are read before any typing, so they show what the editor filled in from the
        // item. They are compared after the editor has closed.
        for (const char* name : {"edNr1", "edNr2", "edName", "edData"})
            shown << Edit(editor, name)->text();
        nr2Enabled = Edit(editor, "edNr2")->isEnabled();
        Type(Edit(editor, "edNr1"), "12");
        Type(Edit(editor, "edNr2"), "34");
        Type(Edit(editor, "edName"), QStringLiteral("Łom"));
        Type(Edit(editor, "edData"), "inne dane");
    });

    EXPECT_TRUE(accepted);
    EXPECT_EQ(shown, (QStringList{"5", "9", "Klucz", "dane"}));
    EXPECT_TRUE(nr2Enabled);
    EXPECT_EQ(item->Nr1, 12);
    EXPECT_EQ(item->Nr2, 34);
    // The item holds one byte for this letter, not the two of UTF-8. The hex escape ends at 'o',
    // which is not a hex digit.
    EXPECT_EQ(item->Name, "\xA3om");  // Ł in code page 1250
    EXPECT_EQ(item->Data, "inne dane");
}

TEST_F(ItemEditorTest, SecondNumberIsDisabledButShownAndKeptOutsideCombinations) {
    auto item = MakeItem("Klucz", 5, 9);
    // Starts true, the opposite of what is expected, so a showing that never came cannot pass for
    // a disabled edit.
    bool nr2Enabled = true;
    QString nr2Text;
    EditAndOk(*item, false, [&] {
        nr2Enabled = Edit(editor, "edNr2")->isEnabled();
        nr2Text = Edit(editor, "edNr2")->text();
    });

    EXPECT_FALSE(nr2Enabled);
    EXPECT_EQ(nr2Text, "9");
    // OK stores the other edits, yet the disabled second number must not be reset to 0: it goes in
    // as 9 and comes out as 9.
    EXPECT_EQ(item->Nr2, 9);
}

TEST_F(ItemEditorTest, NumbersKeepTheirLowEightBits) {
    // The stored value is the typed one modulo 256: 300 - 256 = 44, 256 - 256 = 0 and -1 + 256 =
    // 255, while 255 fits as it is. No row is rejected, so out of range is treated differently
    // from text that is not a number.
    const struct {
        const char* typed;
        int stored;
    } rows[] = {{"300", 44}, {"256", 0}, {"-1", 255}, {"255", 255}};
    for (const auto& row : rows) {
        // A fresh item with both numbers 0 for each row, so a value left from the row before
        // cannot satisfy the checks.
        auto item = MakeItem("x");
        EditAndOk(*item, true, [&] {
            Type(Edit(editor, "edNr1"), row.typed);
            Type(Edit(editor, "edNr2"), row.typed);
        });
        EXPECT_EQ(item->Nr1, row.stored) << row.typed;
        EXPECT_EQ(item->Nr2, row.stored) << row.typed;
    }
}

TEST_F(ItemEditorTest, DataIsCutToFortyCharacters) {
    auto item = MakeItem("x");
    // Ten digits five times make 50 characters. The stored text must be the first 40, which is
    // four whole runs of the digits.
    const QString fifty = QString("0123456789").repeated(5);
    EditAndOk(*item, false, [&] { Type(Edit(editor, "edData"), fifty); });
    EXPECT_EQ(item->Data, fifty.left(40).toStdString());
}

TEST_F(ItemEditorTest, AnulujLeavesTheItemAsItWas) {
    auto item = MakeItem("Klucz", 5, 9, "dane");
    // Armed directly and not through EditAndOk, which would press OK after the action. Both typed
    // values differ from the item's, so a store in spite of the cancel would show.
    driver.Next([&] {
        Type(Edit(editor, "edNr1"), "1");
        Type(Edit(editor, "edName"), "inna");
        Click(&editor, "SpeedButton2");
    });
    EXPECT_FALSE(editor.EditItem(true, *item));
    EXPECT_EQ(item->Nr1, 5);
    EXPECT_EQ(item->Name, "Klucz");
}

TEST_F(ItemEditorTest, EnterIsOkAndEscapeIsAnuluj) {
    // Return is the key of the main block and Enter that of the numeric keypad; Qt reports them as
    // different keys, so each has its own row.
    const struct {
        Qt::Key key;
        bool accepted;
    } rows[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Escape, false}};
    for (const auto& row : rows) {
        auto item = MakeItem("Klucz");
        driver.Next([&] {
            Type(Edit(editor, "edName"), "inna");
            // The key goes to the edit that was just typed in, not to the editor window, so it
            // must work while an edit has the focus. No button is clicked: if the key did not
            // close the editor, the driver would report it.
            QTest::keyClick(Edit(editor, "edName"), row.key);
        });
        EXPECT_EQ(editor.EditItem(false, *item), row.accepted) << row.key;
        EXPECT_EQ(item->Name, row.accepted ? "inna" : "Klucz") << row.key;
    }
}

TEST_F(ItemEditorTest, BadNumberIsReportedAndTheItemKeepsItsFields) {
    // The second row matters most: its first number, 7, is valid and only the second is bad. The
    // item must still hold 5 afterwards, so both numbers have to be converted before any field is
    // stored.
    const struct {
        const char* nr1;
        const char* nr2;
        const char* report;
    } rows[] = {{"abc", "1", "'abc' is not a valid integer value."},
                {"7", "x", "'x' is not a valid integer value."},
                {"", "1", "'' is not a valid integer value."}};
    for (const auto& row : rows) {
        // The fake collects prompts across rows; without this the second row would see two reports
        // where exactly one is expected.
        prompts.Clear();
        auto item = MakeItem("Klucz", 5, 9, "dane");
        // The editor leaves the failure to the command that opened it, whose guard shows
        // the default error report.
        RunGuarded(&editor, prompts, [&] {
            // The return value is not used, since the bad number leaves EditItem as an error and
            // no result comes back. RunGuarded has to be outside this call to catch it.
            EditAndOk(*item, true, [&] {
                Type(Edit(editor, "edNr1"), row.nr1);
                Type(Edit(editor, "edNr2"), row.nr2);
                Type(Edit(editor, "edName"), "inna");
            });
        });
        EXPECT_EQ(prompts.Texts(Kind::ErrorReport), std::vector<QString>{row.report}) << row.nr1;
        EXPECT_EQ(item->Nr1, 5) << row.nr1;
        EXPECT_EQ(item->Nr2, 9) << row.nr1;
        EXPECT_EQ(item->Name, "Klucz") << row.nr1;
        // The failure also ends the showing: the editor does not stay open for the number to be
        // corrected.
        EXPECT_FALSE(editor.isVisible());
    }
}

// ---------------------------------------------------------------------------------------
// Items dialog

class ItemsDialogBase {
protected:
    // The numbers follow from the index: item 1 of each list gets Nr1 = 2, Nr2 = 12 and data "d1".
    // Later tests expect these values, so a change here has to be carried over to them.
    ItemsDialogBase() {
        // Three items in each list, named after it: "Puzzle 0" .. "Key 2".
        const std::pair<OwnedList<TItem>*, const char*> lists[] = {
            {&level.Puzzles, "Puzzle"},
            {&level.PuzzleCombos, "PuzzleCombo"},
            {&level.Pickups, "Pickup"},
            {&level.Keys, "Key"}};
        for (const auto& [items, name] : lists)
            for (int i = 0; i < 3; ++i)
                items->Add(MakeItem(std::string(name) + " " + std::to_string(i), i + 1, i + 11,
                                    "d" + std::to_string(i)));
    }

    // Opens the dialog on the level, runs `body` while it is open, then presses OK, which
    // must close it.
    void WhileOpen(const std::function<void()>& body) {
        // The second lambda opens the dialog and blocks there; the first runs while it is open.
        // That is why a test can use locals in its body and check them after WhileOpen has
        // returned.
        DriveModal(
            [&](QDialog& shown) {
                // A failed ASSERT leaves only this lambda, so neither the body nor the OK press
                // runs against a wrong dialog.
                ASSERT_EQ(&shown, &dialog);
                dialog.activateWindow();
                // Focus and key presses sent to the window depend on it being active, so the body
                // waits for that.
                EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
                body();
                Click(&dialog, "SpeedButton1");
                CloseLeftOpen(dialog, "the items dialog closes on its OK button");
            },
            [&] { dialog.EditItems(level); });
    }

    QListWidget* List(const char* name) {
        return dialog.findChild<QListWidget*>(QString::fromLatin1(name));
    }

    // A left press on a line, which selects it, or below the lines, which selects nothing.
    static void PressLine(QListWidget* list, int line) {
        // An item view receives its mouse events through its viewport, and visualItemRect is in
        // viewport coordinates, so the press goes there and not to the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(line)).center());
    }
    static void PressBelowLines(QListWidget* list) {
        // Five pixels above the lower edge. This misses the lines only while the list is taller
        // than its contents, so the three items made by the constructor must leave room below.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(10, list->viewport()->height() - 5));
    }

    QAction* Action(const char* name) {
        return dialog.findChild<QAction*>(QString::fromLatin1(name));
    }
    // This and the next two trigger the menu's actions directly, without opening the menu. The way
    // through the menu has its own tests.
    void Dodaj() { Action("Dodaj1")->trigger(); }
    void Usun() { Action("Usu1")->trigger(); }
    void Wlasciwosci() { Action("Wlasciwosci1")->trigger(); }

    // The dialog is given the same editor that the driver watches, which is how the driver sees
    // the showings its commands cause. As each member refers to earlier ones, keep the order.
    FakePrompts prompts;
    TfrItem editor{prompts};
    TfrInne dialog{prompts, editor};
    EditorDriver driver{editor};
    TLevel level;
};

// The shared base is not itself a gtest fixture, because ItemsListTest gets ::testing::Test
// through TestWithParam and would otherwise have it twice.
class ItemsDialogTest : public ItemsDialogBase, public ::testing::Test {};

TEST_F(ItemsDialogTest, ShowsTheFourListsOfTheLevel) {
    WhileOpen([&] {
        EXPECT_EQ(dialog.windowTitle(), "Inne");
        EXPECT_EQ(Lines(List("lsPuzzle")), (QStringList{"Puzzle 0", "Puzzle 1", "Puzzle 2"}));
        EXPECT_EQ(Lines(List("lsPuzzleCombo")),
                  (QStringList{"PuzzleCombo 0", "PuzzleCombo 1", "PuzzleCombo 2"}));
        EXPECT_EQ(Lines(List("lsPickup")), (QStringList{"Pickup 0", "Pickup 1", "Pickup 2"}));
        EXPECT_EQ(Lines(List("lsKey")), (QStringList{"Key 0", "Key 1", "Key 2"}));
        // Compares addresses: the dialog works on the caller's level and not on a copy.
        EXPECT_EQ(dialog.EditedLevel, &level);
    });
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ItemsDialogTest, CommandsBeforeAnyListWasPressedDoNothing) {
    WhileOpen([&] {
        EXPECT_EQ(dialog.ActiveList, nullptr);
        // A selection made in code is not enough: the commands go by the active list, which is
        // still null, and not by whichever list has a selected line.
        List("lsPuzzle")->setCurrentRow(1);  // a line selected, but no press
        driver.Cancel();
        Dodaj();
        Usun();
        Wlasciwosci();
        driver.Disarm();
    });
    EXPECT_EQ(driver.shown, 0);
    // An empty record means that the delete command did not even ask its question.
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(level.Puzzles.Count(), 3u);
}

TEST_F(ItemsDialogTest, ReopeningForgetsTheActiveList) {
    // The same dialog object is opened twice. The first opening leaves lsKey active, so the null
    // in the second shows that opening resets it.
    WhileOpen([&] { PressLine(List("lsKey"), 0); });
    WhileOpen([&] { EXPECT_EQ(dialog.ActiveList, nullptr); });
}

TEST_F(ItemsDialogTest, BadNumberInPropertiesIsReportedAndTheItemKeepsItsFields) {
    WhileOpen([&] {
        QListWidget* list = List("lsPuzzleCombo");
        PressLine(list, 1);
        // The first number is valid and the second is not, so the checks below also show that 7
        // was not stored before the failure.
        driver.Next([&] {
            Type(Edit(editor, "edNr1"), "7");
            Type(Edit(editor, "edNr2"), "x");
            Type(Edit(editor, "edName"), "inna");
            Click(&editor, "SpeedButton1");
        });
        Wlasciwosci();
        // The lists were not refilled: the lines and the selection stay.
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(list->item(1)->isSelected());
        EXPECT_EQ(list->item(1)->text(), "PuzzleCombo 1");
    });
    EXPECT_EQ(prompts.Texts(Kind::ErrorReport),
              std::vector<QString>{"'x' is not a valid integer value."});
    const TItem& item = level.PuzzleCombos.Get(1);
    EXPECT_EQ(item.Name, "PuzzleCombo 1");
    EXPECT_EQ(item.Nr1, 2);
    EXPECT_EQ(item.Nr2, 12);
    EXPECT_EQ(item.Data, "d1");
}

TEST_F(ItemsDialogTest, BadNumberInAddAddsNothing) {
    WhileOpen([&] {
        // Makes the list active without selecting a line, which is all that adding needs.
        PressBelowLines(List("lsKey"));
        driver.Next([&] {
            Type(Edit(editor, "edNr1"), "abc");
            Click(&editor, "SpeedButton1");
        });
        Dodaj();
    });
    EXPECT_EQ(prompts.Texts(Kind::ErrorReport),
              std::vector<QString>{"'abc' is not a valid integer value."});
    // The new item is discarded when its number is bad, so no blank fourth entry is left behind.
    EXPECT_EQ(level.Keys.Count(), 3u);
}

TEST_F(ItemsDialogTest, RightPressMakesTheListActiveAndOpensTheMenu) {
    WhileOpen([&] {
        QListWidget* list = List("lsPickup");
        // Through the window, as the platform delivers it, so that the press also asks
        // for the context menu.
        const QPoint at =
            list->viewport()->mapTo(&dialog, list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {}, at);
        EXPECT_EQ(dialog.ActiveList, list);
        EXPECT_TRUE(dialog.PopupMenu1->isVisible());
        // An open popup menu takes the mouse and keyboard input, so it has to be gone before
        // WhileOpen presses OK.
        dialog.PopupMenu1->close();
    });
}

TEST_F(ItemsDialogTest, MenuHoldsTheThreeCommandsInOrder) {
    QStringList texts;
    // Read without opening the dialog, so the menu must be complete once the dialog is
    // constructed.
    for (QAction* action : dialog.PopupMenu1->actions()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"Dodaj", QStringLiteral("Usuń"), "Wlasciwosci"}));
}

// A keyboard user reaches a list with Tab, which counts like a press, and opens the menu
// with the Menu key or Shift+F10.
TEST_F(ItemsDialogTest, KeyboardReachesTheListsAndTheirMenu) {
    WhileOpen([&] {
        // The focus starts on OK, so the first Tab reaches lsPuzzle and the second lsPuzzleCombo.
        // The other keyboard test counts its Tabs from here too.
        QWidget* ok = dialog.findChild<QToolButton*>("SpeedButton1");
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Menu);  // no menu on the OK button
        EXPECT_FALSE(dialog.PopupMenu1->isVisible());

        // Sent to the window and not to a widget, so that Qt passes the key to whatever has the
        // focus, as with a real keyboard.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), List("lsPuzzle"));
        EXPECT_EQ(dialog.ActiveList, List("lsPuzzle"));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(dialog.ActiveList, List("lsPuzzleCombo"));

        QTest::keyClick(dialog.windowHandle(), Qt::Key_Menu);
        EXPECT_TRUE(dialog.PopupMenu1->isVisible());
        dialog.PopupMenu1->close();
        // Opening and closing the menu must not change the active list, or a command chosen there
        // would act on another one.
        EXPECT_EQ(dialog.ActiveList, List("lsPuzzleCombo"));

        QTest::keyClick(dialog.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(dialog.PopupMenu1->isVisible());
        dialog.PopupMenu1->close();

        // Qt reports Shift+Tab as Backtab. Going backwards makes a list active just as going
        // forwards does.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(dialog.ActiveList, List("lsPuzzle"));
    });
}

TEST_F(ItemsDialogTest, KeyboardUserDeletesALine) {
    // The fake's reply to the delete question; without a yes the line would stay.
    prompts.answers = {true};
    WhileOpen([&] {
        QWindow* window = dialog.windowHandle();
        QTest::keyClick(window, Qt::Key_Tab);   // to "Puzzle"
        QTest::keyClick(window, Qt::Key_Tab);   // to "PuzzleCombo"
        QTest::keyClick(window, Qt::Key_Down);  // line 1 selected
        QTest::keyClick(window, Qt::Key_Menu);
        // Stops the body if the menu did not open, since the keys below are meant for the menu.
        ASSERT_TRUE(dialog.PopupMenu1->isVisible());
        QTest::keyClick(dialog.PopupMenu1, Qt::Key_Down);  // "Dodaj"
        QTest::keyClick(dialog.PopupMenu1, Qt::Key_Down);  // "Usuń"
        QTest::keyClick(dialog.PopupMenu1, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Return);  // OK
        // Checked inside the body, before WhileOpen presses OK itself, so it is the Return key
        // that must have closed the dialog.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(prompts.Texts(Kind::WarningQuestion).size(), 1u);
    EXPECT_EQ(Names(level.PuzzleCombos),
              (std::vector<std::string>{"PuzzleCombo 0", "PuzzleCombo 2"}));
}

// A level can hold many items: the dialog opens at its designed size, which is its
// smallest, and what a designer gives it goes to the four lists evenly; the OK bar keeps
// its size and every text fits.
TEST_F(ItemsDialogTest, GrowsFromItsDesignedSizeIntoTheFourLists) {
    // The lists stand two by two, so each takes half of the extra 300 by 200: 300 / 2 = 150 in
    // width and 200 / 2 = 100 in height. The OK button takes none.
    const Growth rows[] = {{"lsPuzzle", 150, 100},
                           {"lsPuzzleCombo", 150, 100},
                           {"lsPickup", 150, 100},
                           {"lsKey", 150, 100},
                           {"SpeedButton1", 0, 0}};
    WhileOpen([&] { ExpectGrowth(dialog, QSize(300, 200), rows); });
}

// --- The commands on each of the four lists ---------------------------------------------

struct ListCase {
    const char* list;  // the list box
    // A pointer to member and not to a list, because the cases are created before any fixture and
    // each test has its own level.
    OwnedList<TItem> TLevel::*items;
    const char* name;  // the items' names start with it
    bool nr2;          // "Liczba 2 :" editable
};

// Lets gtest print a failing case by its list name instead of as raw bytes. It is found through
// the type's namespace, so it must stay in the same one as ListCase.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.list;
}

class ItemsListTest : public ItemsDialogBase, public ::testing::TestWithParam<ListCase> {
protected:
    QListWidget* Under() { return List(GetParam().list); }
    // Applies the case's member pointer to this test's own level.
    OwnedList<TItem>& Items() { return level.*GetParam().items; }
    // Rebuilds the name given by the base constructor: Named(1) is "Pickup 1" for the lsPickup
    // case.
    QString Named(int i) const { return QString("%1 %2").arg(GetParam().name).arg(i); }
};

// The list name becomes part of the test name, where gtest accepts only letters and digits (and
// underscores at some risk), so a new case needs a unique list name of that kind.
INSTANTIATE_TEST_SUITE_P(FourLists, ItemsListTest,
                         ::testing::Values(ListCase{"lsPuzzle", &TLevel::Puzzles, "Puzzle", false},
                                           ListCase{"lsPuzzleCombo", &TLevel::PuzzleCombos,
                                                    "PuzzleCombo", true},
                                           ListCase{"lsPickup", &TLevel::Pickups, "Pickup", false},
                                           ListCase{"lsKey", &TLevel::Keys, "Key", false}),
                         [](const auto& info) { return std::string(info.param.list); });

TEST_P(ItemsListTest, PressMakesTheListActive) {
    WhileOpen([&] {
        // Pressing the empty area is enough; no line has to be hit.
        PressBelowLines(Under());
        EXPECT_EQ(dialog.ActiveList, Under());
    });
}

TEST_P(ItemsListTest, DeleteAndPropertiesWithoutASelectedLineDoNothing) {
    WhileOpen([&] {
        PressBelowLines(Under());
        // The precondition of the test: with a line selected, both commands would have something
        // to act on.
        ASSERT_EQ(Under()->selectedItems().size(), 0);
        driver.Cancel();
        Usun();
        Wlasciwosci();
        driver.Disarm();
    });
    EXPECT_EQ(driver.shown, 0);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Items().Count(), 3u);
}

TEST_P(ItemsListTest, AddAcceptedAppendsTheItem) {
    QStringList shown;
    // The opposite of what this case expects, so the later check passes only if the action has
    // read the real state.
    bool nr2Enabled = !GetParam().nr2;
    WhileOpen([&] {
        PressBelowLines(Under());
        driver.Next([&] {
            for (const char* name : {"edNr1", "edNr2", "edName", "edData"})
                shown << Edit(editor, name)->text();
            nr2Enabled = Edit(editor, "edNr2")->isEnabled();
            Type(Edit(editor, "edNr1"), "300");
            // A disabled edit takes no typing, so the second number is entered only for the
            // combinations and stays 0 in the other lists.
            if (GetParam().nr2) Type(Edit(editor, "edNr2"), "8");
            Type(Edit(editor, "edName"), "Nowy");
            Type(Edit(editor, "edData"), "abc");
            Click(&editor, "SpeedButton1");
        });
        Dodaj();
        EXPECT_EQ(Lines(Under()), (QStringList{Named(0), Named(1), Named(2), "Nowy"}));
        // The new line is not selected after the refill, so a delete straight after adding has no
        // target.
        EXPECT_EQ(Under()->selectedItems().size(), 0);
    });
    // A new item starts with zeros and empty texts, whatever the existing items hold.
    EXPECT_EQ(shown, (QStringList{"0", "0", "", ""}));
    EXPECT_EQ(nr2Enabled, GetParam().nr2);
    // Has to stop the test if the item is missing, because index 3 is read next.
    ASSERT_EQ(Items().Count(), 4u);
    const TItem& added = Items().Get(3);
    EXPECT_EQ(added.Name, "Nowy");
    // Adding keeps the low eight bits as well: 300 - 256 = 44.
    EXPECT_EQ(added.Nr1, 44);
    EXPECT_EQ(added.Nr2, GetParam().nr2 ? 8 : 0);
    EXPECT_EQ(added.Data, "abc");
}

TEST_P(ItemsListTest, AddCancelledLeavesTheList) {
    WhileOpen([&] {
        PressLine(Under(), 0);
        driver.Next([&] {
            Type(Edit(editor, "edName"), "Nowy");
            Click(&editor, "SpeedButton2");
        });
        Dodaj();
        EXPECT_EQ(Under()->count(), 3);
        EXPECT_EQ(Under()->selectedItems().size(), 0);
    });
    EXPECT_EQ(driver.shown, 1);
    EXPECT_EQ(Items().Count(), 3u);
}

TEST_P(ItemsListTest, DeleteAnsweredYesRemovesTheSelectedItem) {
    prompts.answers = {true};
    WhileOpen([&] {
        PressLine(Under(), 1);
        Usun();
        EXPECT_EQ(Lines(Under()), (QStringList{Named(0), Named(2)}));
        // The selection is not passed on to the line that moved up, so a second delete cannot
        // remove it by accident.
        EXPECT_EQ(Under()->selectedItems().size(), 0);
    });
    EXPECT_EQ(prompts.Texts(Kind::WarningQuestion),
              std::vector<QString>{QStringLiteral("Czy na pewno chcesz usunąć ?")});
    EXPECT_EQ(Names(Items()),
              (std::vector<std::string>{Named(0).toStdString(), Named(2).toStdString()}));
}

TEST_P(ItemsListTest, DeleteAnsweredNoKeepsTheListAndTheSelection) {
    prompts.answers = {false};
    WhileOpen([&] {
        PressLine(Under(), 1);
        Usun();
        EXPECT_EQ(Under()->count(), 3);
        // After a no the command changes nothing, not even the selection, unlike a cancelled add
        // or properties.
        EXPECT_TRUE(Under()->item(1)->isSelected());
    });
    EXPECT_EQ(prompts.Texts(Kind::WarningQuestion).size(), 1u);
    EXPECT_EQ(Items().Count(), 3u);
}

TEST_P(ItemsListTest, PropertiesEditsTheItemInPlaceAndRefreshesItsLine) {
    QStringList shown;
    // Taken before the edit to compare addresses afterwards: properties must change the existing
    // item, not put a new one in its place.
    const TItem* before = &Items().Get(1);
    WhileOpen([&] {
        PressLine(Under(), 1);
        driver.Next([&] {
            for (const char* name : {"edNr1", "edNr2", "edName", "edData"})
                shown << Edit(editor, name)->text();
            Type(Edit(editor, "edNr1"), "99");
            Type(Edit(editor, "edName"), "Zmieniony");
            Click(&editor, "SpeedButton1");
        });
        Wlasciwosci();
        EXPECT_EQ(Lines(Under()), (QStringList{Named(0), "Zmieniony", Named(2)}));
        EXPECT_EQ(Under()->selectedItems().size(), 0);
    });
    EXPECT_EQ(shown, (QStringList{"2", "12", Named(1), "d1"}));
    ASSERT_EQ(Items().Count(), 3u);
    const TItem& item = Items().Get(1);
    EXPECT_EQ(&item, before);
    EXPECT_EQ(item.Name, "Zmieniony");
    EXPECT_EQ(item.Nr1, 99);
    // The second number was not typed, so it keeps 1 + 11 = 12, both where its edit is enabled and
    // where it is disabled.
    EXPECT_EQ(item.Nr2, 12);
    EXPECT_EQ(item.Data, "d1");
}

TEST_P(ItemsListTest, PropertiesCancelledKeepsTheItem) {
    WhileOpen([&] {
        PressLine(Under(), 2);
        driver.Next([&] {
            Type(Edit(editor, "edName"), "Zmieniony");
            Click(&editor, "SpeedButton2");
        });
        Wlasciwosci();
        // Cancelling clears the selection although nothing changed, whereas a bad number keeps it.
        EXPECT_EQ(Under()->selectedItems().size(), 0);
    });
    EXPECT_EQ(Items().Get(2).Name, Named(2).toStdString());
}

}  // namespace
