// Each page of the main window on its own, over a session and a script of the test's, with
// no window around it: what the page does to the model and to the history.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "FakePrompts.h"
#include "TGlobalsPage.h"
#include "TLanguagesPage.h"
#include "TLevelsPage.h"
#include "TOpcje.h"
#include "TScript.h"
#include "TSession.h"

namespace {

// Gives every fixture test the same start: "Alfa" at index 0, "Beta" at index 1 and one language
// record, "english.txt". The tests address these records by index, so a change in the order or
// number here breaks their expectations.
std::unique_ptr<TScript> TwoLevelsOneLanguage() {
    auto s = std::make_unique<TScript>();
    for (const char* name : {"Alfa", "Beta"}) {
        auto level = std::make_unique<TLevel>();
        level->Name = name;
        s->Levels.AddLevel(std::move(level));
    }
    s->Languages.AddLanguage("english.txt", 0);
    return s;
}

// Declaration order matters: the session is built from prompts and the address of owner, so both
// must come before it and outlive it. Each test makes its page as a local, which therefore goes
// away before the script and session it works on.
class Page : public ::testing::Test {
protected:
    FakePrompts prompts;
    QWidget owner;
    TSession session{prompts, &owner};
    std::unique_ptr<TScript> script = TwoLevelsOneLanguage();
    TDialogs dialogs;
    std::unique_ptr<TOpcje> opcje = std::make_unique<TOpcje>("opcje.dat", TOpcje::Deferred{});

    // Finds a control by object name and type together. A miss is recorded with EXPECT_NE because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    template <typename T>
    static T* Control(const QWidget* page, const char* name) {
        T* c = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST(Session, IsUnsavedExactlyAwayFromWhereItWasSaved) {
    FakePrompts prompts;
    TSession session(prompts, nullptr);
    QSignalSpy state(&session, &TSession::ChangedStateChanged);
    // The step does nothing, so only the position in the history can decide whether the session
    // counts as changed.
    struct TNothing : TScriptStep {
        void undo() override {}
        void redo() override {}
    };
    session.Push(new TNothing);
    session.Push(new TNothing);
    session.MarkSaved();
    EXPECT_FALSE(session.IsChanged());
    session.Stack().undo();
    EXPECT_TRUE(session.IsChanged());
    session.Stack().redo();
    EXPECT_FALSE(session.IsChanged());
    session.StartAfresh();
    EXPECT_FALSE(session.IsChanged());
    EXPECT_EQ(session.NextUndo(), nullptr);
    // One signal per change of state, not per call: the first push gives true, the second nothing,
    // MarkSaved false, undo true, redo false, and StartAfresh nothing because the state is already
    // unchanged.
    ASSERT_EQ(state.count(), 4);
    EXPECT_EQ(state[0][0].toBool(), true);
    EXPECT_EQ(state[3][0].toBool(), false);
}

TEST_F(Page, LevelsApplyAddAndDeleteAreStepsOfTheModel) {
    TLevelsPage page(script, session, dialogs);
    page.FillLevels();
    page.LevelSelect(1);
    ASSERT_EQ(page.CurrentLevel, &script->Levels.Items[1]);
    Control<QLineEdit>(&page, "edLevelName")->setText(QStringLiteral("Beta 2"));
    page.SpeedButton9Click();
    EXPECT_EQ(script->Levels.Items[1].Name, "Beta 2");
    page.SpeedButton2Click();
    // The answer must be queued before the click, since the deletion asks for confirmation while
    // it runs.
    prompts.answers.push_back(true);
    page.spDelClick();  // the added level, which is current
    EXPECT_EQ(script->Levels.Items.Count(), 2u);
    // Apply, add and delete make one step each; filling the list, selecting a level and typing the
    // name make none.
    EXPECT_EQ(session.Stack().count(), 3);

    while (session.Stack().canUndo()) session.Stack().undo();
    EXPECT_EQ(script->Levels.Items[1].Name, "Beta");
    EXPECT_EQ(script->Levels.Items.Count(), 2u);
    EXPECT_FALSE(session.IsChanged());
    while (session.Stack().canRedo()) session.Stack().redo();
    EXPECT_EQ(script->Levels.Items[1].Name, "Beta 2");
    EXPECT_EQ(script->Levels.Items.Count(), 2u);
    EXPECT_EQ(Control<QComboBox>(&page, "cbLevels")->count(), 2);
    EXPECT_TRUE(prompts.Texts(FakePrompts::Kind::ErrorReport).empty());
}

TEST_F(Page, GlobalValuesReachTheModelOnlyWhenGathered) {
    script->Note = "stara";
    TGlobalsPage page(script, session, &owner);
    page.ShowGlobals();
    EXPECT_EQ(session.Stack().count(), 0) << "showing is no step";
    Control<QLineEdit>(page.VersionPage(), "edNote")->setText(QStringLiteral("nowa"));
    EXPECT_EQ(session.Stack().count(), 1);
    // The edit is already a step in the history, yet the model keeps the old text until
    // GatherScript copies the fields over.
    EXPECT_EQ(script->Note.str(), "stara");
    page.GatherScript();
    EXPECT_EQ(script->Note.str(), "nowa");
    session.Stack().undo();
    EXPECT_EQ(Control<QLineEdit>(page.VersionPage(), "edNote")->text(), QStringLiteral("stara"));
}

TEST_F(Page, ARemovedLanguageStaysCurrentAndComesBackWithUndo) {
    TLanguagesPage page(script, opcje, session, dialogs);
    page.FillLanguages();
    page.CurrentLanguage = &script->Languages.Items[0];
    page.spDellangClick();
    EXPECT_TRUE(script->Languages.Items.Empty());
    // The list is empty by now, so the current record has to be kept alive outside it.
    ASSERT_NE(page.CurrentLanguage, nullptr);
    EXPECT_EQ(page.CurrentLanguage->FileName, "english.txt");
    session.Stack().undo();
    ASSERT_EQ(script->Languages.Items.Count(), 1u);
    // Compares addresses, not contents: an equal copy held elsewhere would fail, and later edits
    // through it would miss the script.
    EXPECT_EQ(page.CurrentLanguage, &script->Languages.Items[0]) << "the list's record is current again";
    EXPECT_EQ(Control<QComboBox>(&page, "cbLang")->count(), 1);
}

}  // namespace
