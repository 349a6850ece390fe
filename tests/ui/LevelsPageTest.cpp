// The levels page: choosing a level, Apply, Revert, Add and Delete, and what the page's
// controls may be used for after each. Driven with real input on the real window.
#include "OknoFixture.h"
#include "Texts.h"

namespace {

// Five levels, each with one flag of its own.
const std::vector<std::string> kFiveLevels = {
    "[Title]",         "[Options]",           "[Language]",
    "[Level]",         "Name=Alfa",           "Legend=Pierwsza",     "Horizon=ENABLED", "Level=data\\alfa,1",
    "[Level]",         "Name=Beta",           "Lightning=ENABLED",   "Level=data\\beta,2",
    "[Level]",         "Name=Gamma",          "ColAddHorizon=ENABLED", "Level=data\\gamma,3",
    "[Level]",         "Name=Delta",          "YoungLara=ENABLED",   "Level=data\\delta,4",
    "[Level]",         "Name=Epsilon",        "UVRotate=ENABLED",    "Level=data\\epsilon,5",
};

const QStringList kNames = {"Alfa", "Beta", "Gamma", "Delta", "Epsilon"};

// The five flag boxes in the order Horizon, Lightning, ColAddHorizon, YoungLara, UVRotate.
const char* const kFlagBoxes[] = {"CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10"};

class LevelsPage : public OknoFixture {
protected:
    void SetUp() override {
        OknoFixture::SetUp();
        ReadText(CrLf(kFiveLevels));
        ASSERT_TRUE(prompts.shown.empty());
        ASSERT_EQ(w->Script->Levels.Items.Count(), 5u);
    }

    TLevel& Level(std::size_t i) const { return w->Script->Levels.Items[i]; }

    std::vector<bool> FlagsShown() const {
        std::vector<bool> out;
        for (const char* b : kFlagBoxes) out.push_back(Box(b)->isChecked());
        return out;
    }
    static std::vector<bool> Flags(const TLevel& l) {
        return {l.Horizon, l.Lightning, l.ColAddHorizon, l.YoungLara, l.UVRotate};
    }

    // The level controls show the given values.
    void ExpectShown(const QString& name, const QString& file, const QString& track, const QString& legend,
                     const std::vector<bool>& flags) const {
        EXPECT_EQ(Edit("edLevelName")->text(), name);
        EXPECT_EQ(Edit("edLevelFile")->text(), file);
        EXPECT_EQ(Edit("edLevelSnd")->text(), track);
        EXPECT_EQ(Edit("edLegend")->text(), legend);
        EXPECT_EQ(FlagsShown(), flags);
    }

    // New, answered Yes: an empty script.
    void EmptyScript() {
        prompts.answers.push_back(true);
        Key(Qt::Key_F4);
        prompts.Clear();
        ASSERT_TRUE(w->Script->Levels.Items.Empty());
    }
};

}  // namespace

TEST_F(LevelsPage, EachEntryShowsItsOwnLevel) {
    const QString files[] = {"data\\alfa", "data\\beta", "data\\gamma", "data\\delta", "data\\epsilon"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ChooseLevel(i);
        EXPECT_EQ(w->Levels->CurrentLevel, &Level(static_cast<std::size_t>(i)));
        std::vector<bool> flags(5, false);
        flags[static_cast<std::size_t>(i)] = true;
        ExpectShown(kNames[i], files[i], QString::number(i + 1), i == 0 ? QStringLiteral("Pierwsza") : QString(),
                    flags);
        ExpectEnabling(true, true);
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// After an entry is chosen, choosing it again shows the model's values again, once the
// edits are dropped.
TEST_F(LevelsPage, ChoosingTheSameEntryAgainShowsTheLevelAgain) {
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Zmieniona"));
    prompts.choices.push_back(TAnswer::No);
    ChooseLevel(1);
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zastosować zmiany planszy ?")});
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta"));
    EXPECT_EQ(Level(1).Name, "Beta");
}

TEST_F(LevelsPage, RevertBringsBackTheModelValues) {
    ChooseLevel(0);
    Type(Edit("edLevelName"), QStringLiteral("Inna"));
    Type(Edit("edLevelFile"), QStringLiteral("data\\inna"));
    Type(Edit("edLevelSnd"), QStringLiteral("9"));
    Type(Edit("edLegend"), QStringLiteral("Druga"));
    Toggle(Box("CheckBox6"));
    Toggle(Box("CheckBox7"));

    Click("SpeedButton10");

    ExpectShown("Alfa", "data\\alfa", "1", "Pierwsza", {true, false, false, false, false});
    EXPECT_EQ(Level(0).Name, "Alfa");
    EXPECT_EQ(Flags(Level(0)), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(0));
    EXPECT_TRUE(prompts.shown.empty());
}

// Apply stores the level and refills the list with nothing chosen while the group keeps
// showing the level; what other pages hold, gathered or not, stays as typed.
TEST_F(LevelsPage, ApplyStoresTheLevelAndRefillsTheList) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("nie zebrana"));
    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(2);
    Type(Edit("edLevelName"), QStringLiteral("Gamma Nowa"));
    Type(Edit("edLevelFile"), QStringLiteral("data\\g2"));
    Type(Edit("edLevelSnd"), QStringLiteral("77"));
    Type(Edit("edLegend"), QStringLiteral("Łąka"));
    SetTicked(Box("CheckBox6"), true);
    SetTicked(Box("CheckBox8"), false);

    Click("SpeedButton9");

    EXPECT_TRUE(prompts.shown.empty());
    const TLevel& l = Level(2);
    EXPECT_EQ(l.Name, "Gamma Nowa");
    EXPECT_EQ(l.FileName, "data\\g2");
    EXPECT_EQ(l.Track, 77);
    EXPECT_EQ(l.Legend, "\xA3\xB9ka");  // code page 1250
    EXPECT_EQ(Flags(l), (std::vector<bool>{true, false, false, false, false}));

    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Alfa", "Beta", "Gamma Nowa", "Delta", "Epsilon"}));
    EXPECT_EQ(Levels()->currentIndex(), -1);
    EXPECT_EQ(w->Levels->CurrentLevel, &l);
    ExpectShown("Gamma Nowa", "data\\g2", "77", QStringLiteral("Łąka"), {true, false, false, false, false});
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("nie zebrana")) << "other pages keep what was typed";
    ExpectEnabling(true, true);
}

// A track that is no number ends Apply with the default report: name and file are stored
// by then, the rest is not, and the list is not refilled.
TEST_F(LevelsPage, ApplyWithATrackThatIsNoNumber) {
    ChooseLevel(1);
    Type(Edit("edLevelName"), QStringLiteral("Nowa"));
    Type(Edit("edLevelFile"), QStringLiteral("data\\nowa"));
    Type(Edit("edLevelSnd"), QStringLiteral("abc"));
    Type(Edit("edLegend"), QStringLiteral("Legenda"));
    Toggle(Box("CheckBox6"));

    Click("SpeedButton9");

    EXPECT_EQ(prompts.Texts(Kind::ErrorReport),
              std::vector<QString>{QStringLiteral("'abc' is not a valid integer value.")});
    EXPECT_EQ(prompts.shown.size(), 1u);
    const TLevel& l = Level(1);
    EXPECT_EQ(l.Name, "Nowa");
    EXPECT_EQ(l.FileName, "data\\nowa");
    EXPECT_EQ(l.Track, 2);
    EXPECT_EQ(l.Legend, "");
    EXPECT_EQ(Flags(l), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(ComboTexts(Levels()), kNames);
    ExpectEnabling(true, true);
}

// The user can type four characters; a track of five digits made by a wrapped number is
// still shown whole, so applying again does not change it.
TEST_F(LevelsPage, TrackEditTakesFourCharactersButShowsAWrappedTrackWhole) {
    ChooseLevel(0);
    Type(Edit("edLevelSnd"), QStringLiteral("123456"));
    EXPECT_EQ(Edit("edLevelSnd")->text(), QStringLiteral("1234"));

    Type(Edit("edLevelSnd"), QStringLiteral("-1"));
    Click("SpeedButton9");
    EXPECT_EQ(Level(0).Track, 65535);

    ChooseLevel(0);
    EXPECT_EQ(Edit("edLevelSnd")->text(), QStringLiteral("65535"));
    Click("SpeedButton9");
    EXPECT_EQ(Level(0).Track, 65535);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(LevelsPage, AddOnAnEmptyScriptMakesADefaultLevelCurrent) {
    ChooseLevel(0);  // the controls show a legend and a ticked flag
    EmptyScript();
    ExpectEnabling(false, false);

    Click("SpeedButton2");

    ASSERT_EQ(w->Script->Levels.Items.Count(), 1u);
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(0));
    EXPECT_EQ(ComboTexts(Levels()), QStringList{"Level"});
    EXPECT_EQ(Levels()->currentIndex(), -1);
    ExpectShown("Level", "data\\level", "0", "", std::vector<bool>(5, false));
    ExpectEnabling(true, true);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(LevelsPage, AddTwiceGivesTwoLevelsEachChosenByItsOwnEntry) {
    EmptyScript();
    Click("SpeedButton2");
    Click("SpeedButton2");
    ASSERT_EQ(w->Script->Levels.Items.Count(), 2u);
    EXPECT_EQ(ComboTexts(Levels()), (QStringList{"Level", "Level"}));
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));

    Type(Edit("edLegend"), QStringLiteral("druga"));
    Click("SpeedButton9");

    ChooseLevel(0);
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(0));
    EXPECT_EQ(Edit("edLegend")->text(), QString());
    ChooseLevel(1);
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));
    EXPECT_EQ(Edit("edLegend")->text(), QStringLiteral("druga"));
}

struct DeleteCase {
    const char* name;
    int chosen;  // -1: none chosen since the Read
    bool answer;
    QStringList left;
    int current;  // position of the current level afterwards, -1 for none
    friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }
};

class LevelsPageDelete : public LevelsPage, public ::testing::WithParamInterface<DeleteCase> {};

// Delete asks first; it removes the current level only, and then the first level, not a
// neighbour, becomes current.
TEST_P(LevelsPageDelete, RemovesTheCurrentLevelOnYes) {
    const auto& c = GetParam();
    if (c.chosen >= 0) ChooseLevel(c.chosen);
    prompts.answers.push_back(c.answer);

    Click("spDel");

    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::WarningQuestion);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Czy na pewno chcesz usunąć ?"));
    QStringList names;
    for (const auto& l : w->Script->Levels.Items) names << ToQ(l->Name);
    EXPECT_EQ(names, c.left);
    EXPECT_EQ(ComboTexts(Levels()), c.left);
    if (c.current < 0) {
        EXPECT_EQ(w->Levels->CurrentLevel, nullptr);
    } else {
        EXPECT_EQ(w->Levels->CurrentLevel, &Level(static_cast<std::size_t>(c.current)));
        EXPECT_EQ(Edit("edLevelName")->text(), c.left[c.current]);
    }
    ExpectEnabling(c.current >= 0, true);
}

INSTANTIATE_TEST_SUITE_P(
    LevelsPage, LevelsPageDelete,
    ::testing::Values(DeleteCase{"ThirdOfFive", 2, true, {"Alfa", "Beta", "Delta", "Epsilon"}, 0},
                      DeleteCase{"AnsweredNo", 2, false, kNames, 2},
                      DeleteCase{"NoneChosenAfterRead", -1, true, kNames, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsPage, DeletingTheOnlyLevelLeavesNothingCurrent) {
    EmptyScript();
    Click("SpeedButton2");
    Type(Edit("edLevelName"), QStringLiteral("Jedyna"));
    prompts.choices.push_back(TAnswer::No);  // the edits of the level go with it
    prompts.answers.push_back(true);

    Click("spDel");

    EXPECT_TRUE(w->Script->Levels.Items.Empty());
    EXPECT_EQ(Levels()->count(), 0);
    EXPECT_EQ(w->Levels->CurrentLevel, nullptr);
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Jedyna"));  // the controls keep their values
    ExpectEnabling(false, false);
}
