// The history of changes as the user meets it: typing merged into one step per stay in a
// field, Undo and Redo showing the page and the level they touch, the level group's edits
// never overwritten unasked, and no page's edits lost to another page's command. Real
// input on the real window; the boxes and the file dialogs are fakes.
#include <QAction>

#include "OknoFixture.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

const QString kApplyLevel = QStringLiteral("Zastosować zmiany planszy ?");
const QString kSaveScript = QStringLiteral("Zapisać zmiany w skrypcie ?");

class History : public OknoFixture {
public:
    void SetUp() override {
        OknoFixture::SetUp();
        ReadText(CrLf({"[Title]", "[Options]", "[Language]", "File=0,english.txt", "[Level]", "Name=Alfa",
                       "Level=data\\alfa,1", "[Level]", "Name=Beta", "Level=data\\beta,2", "[Level]",
                       "Name=Gamma", "Level=data\\gamma,3"}));
        ASSERT_TRUE(prompts.shown.empty());
    }

    TLevel& Level(std::size_t i) const { return w->Script->Levels.Items[i]; }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    void Undo() { Action("Cofnij1")->trigger(); }
    void Redo() { Action("Ponow1")->trigger(); }
    QString PageShown() const {
        auto* pages = Find<QTabWidget>("PageControl1");
        return pages->tabText(pages->currentIndex());
    }
    int Steps() const { return w->Session->Stack().count(); }
    // Types at the end of what the edit holds, as the user does once in the field.
    static void TypeOn(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        TypeKeys(edit, text);
    }
    void Compile() { Click("SpeedButton6"); }
};

TEST_F(History, TypingInOneStayInAFieldIsOneStepAndBackToTheStartIsNone) {
    ShowPage(QStringLiteral("Wersja"));
    QLineEdit* note = Edit("edNote");
    TypeOn(note, QStringLiteral("ab"));
    TypeOn(note, QStringLiteral("c"));
    EXPECT_EQ(Steps(), 1) << "one stay, one step";
    EXPECT_EQ(Action("Cofnij1")->text(), QStringLiteral("&Cofnij: Zmień: Uwaga"));

    // Leaving the field ends the step.
    Edit("edNote")->clearFocus();
    ShowPage(QStringLiteral("Menu"));
    Edit("edTitleLevel")->setFocus();
    ShowPage(QStringLiteral("Wersja"));
    TypeOn(note, QStringLiteral("d"));
    EXPECT_EQ(Steps(), 2);

    Undo();
    EXPECT_EQ(note->text(), QStringLiteral("abc"));
    Undo();
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_FALSE(w->Session->IsChanged());

    // Typed away and back within one stay: nothing changed, so no step and no asterisk.
    Redo();
    Redo();
    w->Session->StartAfresh();
    note->setFocus();
    TypeOn(note, QStringLiteral("x"));
    QTest::keyClick(note, Qt::Key_Backspace);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO"));
}

TEST_F(History, TheShortcutsReachTheMenuOutsideATextAndTheFieldsOwnTypingInsideIt) {
    ShowPage(QStringLiteral("Opcje"));
    Toggle(Box("CheckBox4"));
    ASSERT_TRUE(Box("CheckBox4")->isChecked());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Box("CheckBox4")->isChecked());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Box("CheckBox4")->isChecked());
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Box("CheckBox4")->isChecked()) << "nothing left to redo";
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Box("CheckBox4")->isChecked());

    // Inside an edit, Ctrl+Z takes back the edit's own typing first, then the history's
    // step before it.
    ShowPage(QStringLiteral("Menu"));
    QLineEdit* level = Edit("edTitleLevel");
    const QString before = level->text();
    TypeOn(level, QStringLiteral("ab"));
    ASSERT_EQ(level->text(), before + QStringLiteral("ab"));
    QTest::keyClick(level, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(level->text(), before) << "the field's own typing";
    EXPECT_TRUE(Box("CheckBox4")->isChecked()) << "the step before is left alone";
    EXPECT_EQ(Steps(), 1) << "typed away and back: no step of its own";
    QTest::keyClick(level, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Box("CheckBox4")->isChecked()) << "nothing left in the field: the history's";
    EXPECT_EQ(level->text(), before);
    QTest::keyClick(level, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Box("CheckBox4")->isChecked());
}

// A field with nothing of its own to undo hands the keys to the history, and a step that
// takes a field's text (Apply) leaves it nothing of its own: the cursor stays in the field,
// the toolbar buttons take no focus.
TEST_F(History, CtrlZInAFieldWithNothingToUndoUndoesTheNewestStep) {
    ShowPage(QStringLiteral("Opcje"));
    Toggle(Box("CheckBox4"));
    ShowPage(QStringLiteral("Wersja"));
    QLineEdit* note = Edit("edNote");
    ASSERT_TRUE(note->text().isEmpty());
    QTest::mouseClick(note, Qt::LeftButton);
    ASSERT_TRUE(note->hasFocus());
    QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Box("CheckBox4")->isChecked());
    QTest::keyClick(note, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Box("CheckBox4")->isChecked());

    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(0);
    QLineEdit* name = Edit("edLevelName");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_End);
    TypeKeys(name, QStringLiteral(" 2"));
    Click("SpeedButton9");
    ASSERT_EQ(Level(0).Name, "Alfa 2");
    ASSERT_TRUE(name->hasFocus()) << "the button took no focus";
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Level(0).Name, "Alfa") << "the Apply is undone";
    EXPECT_EQ(name->text(), QStringLiteral("Alfa")) << "the field and the model agree";
    EXPECT_FALSE(w->LevelEdited());
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Level(0).Name, "Alfa 2");
    EXPECT_EQ(name->text(), QStringLiteral("Alfa 2"));

    // Typing not yet applied is the field's own; once it is gone, the history's.
    TypeKeys(name, QStringLiteral("x"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("Alfa 2"));
    EXPECT_EQ(Level(0).Name, "Alfa 2");
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Level(0).Name, "Alfa");
    EXPECT_TRUE(Box("CheckBox4")->isChecked());
    EXPECT_TRUE(prompts.shown.empty());
}

// The language memo's typing is never a step: Ctrl+Z undoes it while any is left, then the
// history.
TEST_F(History, TheLanguageMemoUndoesItsOwnTypingThenTheHistory) {
    w->Opcje->ScriptDir = dir.Path().string();
    dir.Write("english.txt", "Hello\r\n");
    ShowPage(QStringLiteral("Opcje"));
    Toggle(Box("CheckBox4"));
    ShowPage(QStringLiteral("Języki"));
    ChooseIn(Find<QComboBox>("cbLang"), 0);
    auto* memo = Find<QPlainTextEdit>("mnLang");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    TypeKeys(memo, QStringLiteral(" world"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(Box("CheckBox4")->isChecked());
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Box("CheckBox4")->isChecked());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(prompts.shown.empty());
}

// "Unsaved" means something differs: a field typed back to its saved text, however many
// stays in the field it took, leaves no mark.
TEST_F(History, AFieldTypedBackToItsSavedTextInSeveralStaysLeavesNothingUnsaved) {
    ShowPage(QStringLiteral("Wersja"));
    QLineEdit* note = Edit("edNote");
    QLineEdit* other = Edit("edTitleLevel");
    const auto leave = [&] {
        ShowPage(QStringLiteral("Menu"));
        other->setFocus();
        ShowPage(QStringLiteral("Wersja"));
    };
    TypeOn(note, QStringLiteral("ab"));
    leave();
    TypeOn(note, QStringLiteral("c"));
    ASSERT_EQ(Steps(), 2);
    ASSERT_TRUE(w->Session->IsChanged());
    // Back to empty with the field's own undo, in the same stay.
    for (int i = 0; i < 4 && !note->text().isEmpty(); ++i) QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(note->text().isEmpty());
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO"));

    // And by deleting what was typed, over two more stays.
    TypeOn(note, QStringLiteral("xy"));
    leave();
    QTest::keyClick(note, Qt::Key_Backspace);
    leave();
    EXPECT_TRUE(w->Session->IsChanged());
    QTest::keyClick(note, Qt::Key_Backspace);
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO"));
    // A real difference still counts.
    TypeOn(note, QStringLiteral("z"));
    EXPECT_TRUE(w->Session->IsChanged());
}

// "Tak" before Ponów used to apply the group's edits as a new step, which deleted the very
// step the user asked to do again. Now the edits can only be dropped.
TEST_F(History, PonowOverUnappliedEditsAsksToDropThemAndKeepsTheRedoSteps) {
    ChooseLevel(0);
    Type(Edit("edLegend"), QStringLiteral("pierwsza"));
    Click("SpeedButton9");
    Undo();
    ASSERT_EQ(Level(0).Legend, "");
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Beta nowa"));

    prompts.answers.push_back(false);
    Redo();
    EXPECT_EQ(Level(0).Legend, "") << "called off";
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta nowa"));
    EXPECT_TRUE(Action("Ponow1")->isEnabled());

    prompts.answers.push_back(true);
    Redo();
    EXPECT_EQ(Level(0).Legend, "pierwsza") << "the step asked about is done";
    EXPECT_EQ(Level(1).Name, "Beta") << "the edits are dropped, not applied";
    EXPECT_FALSE(w->LevelEdited());
    EXPECT_EQ(prompts.Texts(Kind::DiscardQuestion),
              (std::vector<QString>{QStringLiteral("Porzucić zmiany planszy ?"), QStringLiteral("Porzucić zmiany planszy ?")}));
    EXPECT_TRUE(prompts.Texts(Kind::YesNoCancel).empty());
}

TEST_F(History, UndoAndRedoShowThePageAndTheLevelTheyTouch) {
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Beta 2"));
    Click("SpeedButton9");
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("uwaga"));
    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(2);

    Undo();  // the note
    EXPECT_EQ(PageShown(), QStringLiteral("Wersja"));
    EXPECT_TRUE(Edit("edNote")->text().isEmpty());
    Undo();  // the Apply on Beta, while Gamma is shown
    EXPECT_EQ(PageShown(), QStringLiteral("Plansze"));
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));
    EXPECT_EQ(Levels()->currentIndex(), 1);
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta"));
    EXPECT_EQ(Level(1).Name, "Beta");
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Alfa", "Beta", "Gamma"}));
    EXPECT_EQ(Action("Ponow1")->text(), QStringLiteral("&Ponów: Zastosuj planszę Beta 2"));
    Redo();
    EXPECT_EQ(Level(1).Name, "Beta 2");
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta 2"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(History, DeleteAndAddUndoneBringTheLevelsBackWhole) {
    ChooseLevel(0);
    prompts.answers.push_back(true);
    Click("spDel");
    Click("SpeedButton2");
    ASSERT_EQ(ComboTexts(Levels()), (QStringList{"Beta", "Gamma", "Level"}));

    Undo();
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Beta", "Gamma"}));
    Undo();
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Alfa", "Beta", "Gamma"}));
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(0));
    EXPECT_EQ(Level(0).FileName, "data\\alfa");
    EXPECT_FALSE(w->Session->IsChanged());
    Redo();
    Redo();
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Beta", "Gamma", "Level"}));
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(2));
}

// Undo that would show another level's values over the group's unapplied edits asks
// first: "Tak" applies them (the newest step now, so nothing is undone), "Nie" drops
// them and undoes, "Anuluj" does nothing. A step of another page asks nothing.
TEST_F(History, UnappliedLevelEditsAreAskedAboutBeforeAStepOfTheLevelsIsUndone) {
    ChooseLevel(0);
    Type(Edit("edLegend"), QStringLiteral("pierwsza"));
    Click("SpeedButton9");
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("uwaga"));
    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Beta niezastosowana"));

    Undo();  // the note: asks nothing, the group keeps its edits
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta niezastosowana"));

    prompts.choices.push_back(TAnswer::Cancel);
    Undo();
    EXPECT_EQ(Level(0).Legend, "pierwsza");
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta niezastosowana"));

    prompts.choices.push_back(TAnswer::Yes);
    Undo();
    EXPECT_EQ(Level(1).Name, "Beta niezastosowana") << "applied";
    EXPECT_EQ(Level(0).Legend, "pierwsza") << "and nothing undone";

    Type(Edit("edLevelName"), QStringLiteral("jeszcze inna"));
    prompts.choices.push_back(TAnswer::No);
    Undo();
    EXPECT_EQ(Level(1).Name, "Beta");
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta"));
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), (std::vector<QString>{kApplyLevel, kApplyLevel, kApplyLevel}));
}

// Settling a level's edits, by a question or by the user's own "Zastosuj", "Dodaj" and
// "Usuń", leaves the other pages as the user typed them, and they reach the file.
TEST_F(History, ExitWithYesAndYesSavesTheLevelAndTheOtherPagesEdits) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("nowa uwaga"));
    ShowPage(QStringLiteral("Menu"));
    Type(Edit("edX1"), QStringLiteral("5"));
    ShowPage(QStringLiteral("Opcje"));
    Toggle(Box("CheckBox5"));
    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Beta nowa"));

    const std::string saved = dir.File("wynik.txt");
    prompts.choices = {TAnswer::Yes, TAnswer::Yes};
    files.saveAnswers.push_back(QString::fromStdString(saved));
    Click("SpeedButton7");

    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), (std::vector<QString>{kApplyLevel, kSaveScript}));
    EXPECT_FALSE(w->isVisible());
    const std::string bytes = TempDir::Read(saved);
    EXPECT_NE(bytes.find(";  nowa uwaga\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Name=\tBeta nowa\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("LoadCamera=\t5,-1445,"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("DemoDisc=\tENABLED\r\n"), std::string::npos);
}

TEST_F(History, ChoosingAnotherLevelAddingAndDeletingKeepTheOtherPagesEdits) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("nowa uwaga"));
    ShowPage(QStringLiteral("Menu"));
    Type(Edit("edTitleLevel"), QStringLiteral("menu2"));
    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Beta nowa"));
    prompts.choices.push_back(TAnswer::Yes);
    ChooseLevel(2);
    Click("SpeedButton2");
    prompts.answers.push_back(true);
    Click("spDel");

    EXPECT_EQ(Level(1).Name, "Beta nowa");
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("nowa uwaga"));
    EXPECT_EQ(Edit("edTitleLevel")->text(), QStringLiteral("menu2"));
    Compile();
    EXPECT_EQ(w->Script->TitleLevel, "menu2");
    EXPECT_EQ(w->Script->Note.str(), "nowa uwaga");
}

// A name with a letter the code page has no place for is stored with a substitute: compared
// as stored, the group holds no edit once applied, and nothing is asked for ever after.
TEST_F(History, ALetterOutsideTheCodePageDoesNotLeaveTheGroupEditedForEver) {
    ChooseLevel(0);
    Retype(Edit("edLevelName"), QStringLiteral("Año"));
    Click("SpeedButton9");
    ASSERT_EQ(Level(0).Name, FromQ(QStringLiteral("Año")));
    ASSERT_NE(ToQ(Level(0).Name), QStringLiteral("Año")) << "the letter has no place in the code page";
    EXPECT_FALSE(w->LevelEdited());
    ChooseLevel(1);
    Click("SpeedButton2");
    EXPECT_TRUE(prompts.Texts(Kind::YesNoCancel).empty());
}

TEST_F(History, ReadAndNewStartANewHistory) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("uwaga"));
    NewDroppingChanges();
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(Action("Cofnij1")->isEnabled());
    EXPECT_EQ(Action("Cofnij1")->text(), QStringLiteral("&Cofnij"));
    EXPECT_FALSE(w->Session->IsChanged());
}

// The language memo counts as edited only while a language is current; a step that
// empties the language list leaves none, so it asks about the memo's text first, as "Usuń"
// does: "Tak" saves it, "Nie" drops it, "Anuluj" calls the command off.
class LanguageHistory : public OknoFixture, public ::testing::WithParamInterface<TAnswer> {
public:
    void SetUp() override {
        OknoFixture::SetUp();
        CreateForms();
        w->Opcje->ScriptDir = dir.Path().string();
        ReadText(CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Alfa"}));
        ShowPage(QStringLiteral("Języki"));
        AddLanguage(QStringLiteral("0"), QStringLiteral("x.txt"), true);
        prompts.answers.push_back(true);  // "Czy stworzyć go ?"
        ChooseIn(Find<QComboBox>("cbLang"), 0);
        ASSERT_TRUE(fs::exists(dir.Path() / "x.txt"));
        auto* memo = Find<QPlainTextEdit>("mnLang");
        memo->setFocus();
        TypeKeys(memo, QStringLiteral("tekst"));
        ASSERT_TRUE(w->LanguageEdited());
        prompts.Clear();
    }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
};

TEST_P(LanguageHistory, UndoOfTheAddThatEmptiesTheListAsksAboutTheMemo) {
    const TAnswer answer = GetParam();
    prompts.choices.push_back(answer);
    Action("Cofnij1")->trigger();
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zapisać zmiany w pliku języka ?")});
    EXPECT_EQ(TempDir::Read(dir.File("x.txt")), answer == TAnswer::Yes ? "tekst\r\n" : "");
    if (answer == TAnswer::Cancel) {
        EXPECT_EQ(w->Script->Languages.Items.Count(), 1u) << "called off";
        EXPECT_TRUE(w->LanguageEdited());
        EXPECT_NE(w->RecoveryCopy(), std::nullopt);
        // Exit still asks about the memo.
        prompts.choices = {TAnswer::Cancel};
        Key(Qt::Key_X, Qt::AltModifier);
        EXPECT_TRUE(w->isVisible());
        return;
    }
    EXPECT_EQ(w->Script->Languages.Items.Count(), 0u);
    EXPECT_FALSE(w->LanguageEdited());
    // The user has answered: nothing more is asked, and the window closes.
    prompts.Clear();
    Key(Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompts.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(History, LanguageHistory, ::testing::Values(TAnswer::Yes, TAnswer::No, TAnswer::Cancel),
                         [](const auto& info) {
                             return std::string(info.param == TAnswer::Yes  ? "Tak"
                                                : info.param == TAnswer::No ? "Nie"
                                                                            : "Anuluj");
                         });

TEST_F(LanguageHistory, RedoOfTheRemoveThatEmptiesTheListAsksAboutTheMemo) {
    prompts.choices.push_back(TAnswer::Yes);  // the memo, before "Usuń"
    Click("spDellang");
    ASSERT_EQ(TempDir::Read(dir.File("x.txt")), "tekst\r\n");
    Action("Cofnij1")->trigger();
    ASSERT_EQ(w->Script->Languages.Items.Count(), 1u);
    ChooseIn(Find<QComboBox>("cbLang"), 0);
    auto* memo = Find<QPlainTextEdit>("mnLang");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    TypeKeys(memo, QStringLiteral(" dalej"));
    prompts.Clear();
    prompts.choices.push_back(TAnswer::Cancel);
    Action("Ponow1")->trigger();
    EXPECT_EQ(w->Script->Languages.Items.Count(), 1u);
    EXPECT_TRUE(w->LanguageEdited());
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zapisać zmiany w pliku języka ?")});
    prompts.choices.push_back(TAnswer::Yes);
    Action("Ponow1")->trigger();
    EXPECT_EQ(w->Script->Languages.Items.Count(), 0u);
    EXPECT_EQ(TempDir::Read(dir.File("x.txt")), "tekst dalej\r\n");
}

}  // namespace
