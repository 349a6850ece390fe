// Working with many levels: a level found by part of its name, its place in the script
// shown, the previous and next level by the keyboard, and a level moved or copied as one
// step that undoes. Real input on the real window; the boxes are fakes.
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>

#include "OknoFixture.h"
#include "Texts.h"

namespace {

// Compared whole with the recorded question, so the space before the question mark counts.
const QString kApplyLevel = QStringLiteral("Zastosować zmiany planszy ?");

// Four levels whose names differ in letter case where it matters: "świątynia" stands capitalised
// in the first and small in the third. Only the first level has a puzzle, which the copy test
// needs. Reading the script chooses no level, so each test starts without a current one.
class ManyLevels : public OknoFixture {
public:
    // The base part comes first, because reading the script needs the window and the temporary
    // folder it sets up.
    void SetUp() override {
        OknoFixture::SetUp();
        // The script's own code page, 1250, as a designer's file holds it.
        ReadText(FromQ(QString::fromStdString(CrLf(
            {"[Title]", "[Options]", "[Language]", "[Level]", "Name=Świątynia", "Level=data\\a,1",
             "Puzzle=1,Klucz,abc", "[Level]", "Name=Katakumby", "Level=data\\b,2", "[Level]",
             "Name=Dolna świątynia", "Level=data\\c,3", "[Level]", "Name=Wieża", "Level=data\\d,4"}))));
        // The tests compare the whole list of shown boxes at their end, so a box raised while
        // reading has to stop the test here.
        ASSERT_TRUE(prompts.shown.empty());
    }
    // Gives the address of the item now at that place. Comparing it with CurrentLevel therefore
    // checks a position in the script, and it must be asked for again after a move or a copy.
    TLevel* Level(std::size_t i) const { return &w->Script->Levels.Items[i]; }
    QString Place() const { return Find<QLabel>("lbPlace")->text(); }
    // Rewrites the memo by the button and returns its whole text, which the undo test keeps as a
    // snapshot of the script.
    QString Compiled() {
        Click("SpeedButton6");
        return Memo()->toPlainText();
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
};

TEST_F(ManyLevels, ALevelIsFoundByPartOfItsNameWhateverTheLetterCase) {
    EXPECT_EQ(Place(), QStringLiteral("– / 4"));
    Key(Qt::Key_F, Qt::ControlModifier);
    QLineEdit* find = Edit("edFind");
    ASSERT_TRUE(find->hasFocus());
    QCompleter* completer = find->completer();
    // Selecting all makes the new text replace the old. The list may open only after some events,
    // hence the wait. The completer gives one completion at a time, so its current row is stepped
    // through all of them.
    const auto offered = [&](const QString& typed) {
        find->selectAll();
        TypeKeys(find, typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); })) << typed.toStdString();
        QStringList names;
        for (int i = 0; i < completer->completionCount(); ++i) {
            completer->setCurrentRow(i);
            names << completer->currentCompletion();
        }
        return names;
    };
    // Capitals, a Polish one among them, find the level written in small letters, and
    // small letters the one written with a capital.
    EXPECT_EQ(offered(QStringLiteral("ŚWIĄT")), (QStringList{"Świątynia", "Dolna świątynia"}));
    EXPECT_EQ(offered(QStringLiteral("kata")), (QStringList{"Katakumby"}));
    // The match lies at the end of "Wieża", so any part of a name counts and not just its
    // beginning.
    EXPECT_EQ(offered(QStringLiteral("ŻA")), (QStringList{"Wieża"}));

    // The second offered, chosen in the list, is the script's third level.
    offered(QStringLiteral("TYNIA"));
    // The index comes from the popup's own model, which holds only the matches: "TYNIA" leaves two
    // rows, and row 1 there is index 2 in the script.
    QAbstractItemView* popup = completer->popup();
    const QModelIndex second = popup->model()->index(1, 0);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(second).center());
    EXPECT_EQ(w->Levels->CurrentLevel, Level(2));
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Dolna świątynia"));
    EXPECT_EQ(Place(), QStringLiteral("3 / 4"));

    // Enter takes the next level that holds the text, whatever its letter case, round to
    // the start.
    find->selectAll();
    // Only "Katakumby" holds a k. From index 2 the search passes 3, goes round to 0 and stops at
    // 1. Escape closes the list first, so that Return is tried on the edit alone.
    QTest::keyClick(find, Qt::Key_K);
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    ASSERT_FALSE(completer->popup()->isVisible());
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(1)) << "past Wieża and Świątynia, to Katakumby";
    find->selectAll();
    // Held by the levels at 0 and 2. From 1 the first Return gives 2, and the second passes 3 and
    // comes round to 0.
    TypeKeys(find, QStringLiteral("WIĄTY"));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(2)) << "the next after Katakumby";
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(0)) << "round to the start";
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ManyLevels, CtrlPageDownAndUpChooseTheNextAndPreviousLevelAfterTheQuestion) {
    ShowPage(QStringLiteral("Wersja"));
    // With no level chosen yet, the first press takes the first level rather than the second.
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(0));
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(1));
    EXPECT_EQ(Levels()->currentIndex(), 1);
    Type(Edit("edLevelName"), QStringLiteral("Katakumby 2"));
    // The answer is queued before the key, since the question is asked while the key is handled.
    // Cancel keeps both the level and the typed name, so the next press asks again.
    prompts.choices.push_back(TAnswer::Cancel);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(1)) << "called off";
    prompts.choices.push_back(TAnswer::Yes);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(0));
    EXPECT_EQ(Level(1)->Name, "Katakumby 2");
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w->Levels->CurrentLevel, Level(0)) << "nothing before the first";
    // Two questions for three presses of Page Up: the last one finds no edits waiting.
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), (std::vector<QString>{kApplyLevel, kApplyLevel}));
}

TEST_F(ManyLevels, MoveAndCopyAreStepsThatUndoToTheTextBefore) {
    // The state that three undo steps must bring back.
    const QString start = Compiled();
    ChooseLevel(0);
    EXPECT_FALSE(Find<QToolButton>("spUp")->isEnabled()) << "the first goes no higher";
    Click("spDown");
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Katakumby", "Świątynia", "Dolna świątynia", "Wieża"}));
    EXPECT_EQ(w->Levels->CurrentLevel, Level(1));
    EXPECT_EQ(Place(), QStringLiteral("2 / 4"));
    // Taken after the first step, so that each undo has its own text to be compared with.
    const QString moved = Compiled();
    ChooseLevel(3);
    EXPECT_FALSE(Find<QToolButton>("spDown")->isEnabled()) << "the last goes no lower";
    EXPECT_TRUE(Find<QToolButton>("spUp")->isEnabled());
    // "Świątynia" is at index 1 since the move down, and its copy lands at 2.
    ChooseLevel(1);

    Click("spCopy");
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Katakumby", "Świątynia", "Świątynia", "Dolna świątynia", "Wieża"}));
    EXPECT_EQ(w->Levels->CurrentLevel, Level(2)) << "the copy, right after it";
    // Stops the test before the next line indexes an empty list.
    ASSERT_EQ(Level(2)->Puzzles.Count(), 1u);
    EXPECT_NE(&Level(2)->Puzzles[0], &Level(1)->Puzzles[0]) << "items of its own";
    EXPECT_EQ(Action("Cofnij1")->text(), QStringLiteral("&Cofnij: Powiel planszę Świątynia"));
    const QString copied = Compiled();

    // The third step, after the move down and the copy, so the first undo must return to the text
    // with the copy still below.
    Click("spUp");
    EXPECT_EQ(w->Levels->CurrentLevel, Level(1));
    Action("Cofnij1")->trigger();
    EXPECT_EQ(Compiled(), copied);
    Action("Cofnij1")->trigger();
    EXPECT_EQ(Compiled(), moved);
    Action("Cofnij1")->trigger();
    EXPECT_EQ(Compiled(), start);
    // Undoing every step also clears the changed state, not just the text.
    EXPECT_FALSE(w->Session->IsChanged());
    // Two redos repeat the move down and the copy, and leave the last move undone.
    Action("Ponow1")->trigger();
    Action("Ponow1")->trigger();
    EXPECT_EQ(Compiled(), copied);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ManyLevels, MoveAndCopyAskAboutTheGroupsEditsFirst) {
    ChooseLevel(3);
    Type(Edit("edLegend"), QStringLiteral("nowa"));
    // Used in order: Cancel for the move, Yes for the copy. The legend is still unapplied after
    // the Cancel, which is why the copy asks again.
    prompts.choices = {TAnswer::Cancel, TAnswer::Yes};
    Click("spUp");
    EXPECT_EQ(ComboTexts(Levels()).last(), QStringLiteral("Wieża")) << "called off";
    Click("spCopy");
    EXPECT_EQ(w->Script->Levels.Items.Count(), 5u);
    // The original stays at 3 and its copy is at 4, so the new legend here shows that the edit was
    // applied before copying.
    EXPECT_EQ(Level(4)->Legend, "nowa") << "applied, then copied";
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), (std::vector<QString>{kApplyLevel, kApplyLevel}));
}

}  // namespace
