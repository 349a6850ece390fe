// The script writer: the head line by line, the level blocks, the number
// forms, and the camera's full stop whatever the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "TScript.h"
#include "CommaLocale.h"
#include "ModelBuilders.h"
#include "TempDir.h"

namespace {

// Both rules are 39 characters long, the semicolon included, which the first test below checks
// along with the head.
const std::string Star = ";**************************************";
const std::string Dash = ";--------------------------------------";

// Starts from an empty list each time. Building over old lines has a test of its own further down.
TLines Build(const TScript& s) {
    TLines lines;
    s.BuildText(lines);
    return lines;
}

// A script as the reader leaves a file without profile sections.
void SetReadDefaults(TScript& s) {
    // These values are repeated as literal text in ExpectedHead, so a change in one place needs
    // the same change in the other. The options are left alone: the ENABLED and DISABLED values
    // expected there are those of a fresh TScript.
    s.Version = "1.0";
    s.PsxLevelExt = ".PSX";
    s.PsxCutExt = ".CUT";
    s.PsxFmvExt = ".FMV";
    s.PcLevelExt = ".RE4";
    s.PcCutExt = ".RE4";
    s.PcFmvExt = ".BIK";
    s.TitleCamera = TCamera{49231, -1445, 40383, 47042, -346, 41382, 28};
    s.TitleLevel = "data\\title";
    s.TitleTrack = 104;
}

// The head of the text, lines 1 to 53; `languages` stand in for line 27.
TLines ExpectedHead(const std::string& version, const std::string& note, const TLines& languages) {
    // 26 lines come before the languages and 26 after, so the head has 52 lines plus one for each
    // language. The line numbers named in the comments here count one language.
    TLines h = {Star,
                ";",
                ";  Script version " + version,
                ";  " + note,
                ";",
                Star,
                "",
                Dash,
                "; Platform Definitions",
                Dash,
                "",
                "[PSXExtensions]",
                "Level=\t.PSX",
                "Cut=\t.CUT",
                "FMV=\t.FMV",
                "",
                "[PCExtensions]",
                "Level=\t.RE4",
                "Cut=\t.RE4",
                "FMV=\t.BIK",
                "",
                Dash,
                "; Language Filenames",
                Dash,
                "",
                "[Language]"};
    // With an empty list nothing goes in, not even a blank line, and the blank that opens the rest
    // follows "[Language]" directly.
    h.insert(h.end(), languages.begin(), languages.end());
    const TLines rest = {"",
                         Dash,
                         "; Options",
                         Dash,
                         "",
                         "[Options]",
                         "LoadSave=\tENABLED",
                         "Title=\tENABLED",
                         "PlayAnyLevel=\tDISABLED",
                         "InputTimeout=\t18000",
                         "FlyCheat=\tDISABLED",
                         "Security=\t$55",
                         "DemoDisc=\tDISABLED",
                         Dash,  // line 41 right after line 40
                         "; Title",
                         Dash,
                         "",
                         "[Title]",
                         "",
                         "LoadCamera=\t49231,-1445,40383,47042,-346,41382,28",
                         "Level=\tdata\\title,104",
                         "",
                         Dash,
                         "; Levels",
                         Dash,
                         ""};
    h.insert(h.end(), rest.begin(), rest.end());
    return h;
}

TLines LevelLines(const TLines& lines) {
    // Each language would move the levels down by one, so this holds for scripts without any. The
    // list must have at least 52 lines, or the iterator would pass its end.
    return TLines(lines.begin() + 52, lines.end());  // after a head without languages
}

}  // namespace

TEST(Writer, HeadOfAnEmptyScriptLineByLine) {
    TScript s;
    SetReadDefaults(s);
    s.Note = "My note";
    const TLines lines = Build(s);
    const TLines expected = ExpectedHead("1.0", "My note", {});
    // Asserted, not just expected, because the lines below are read by index.
    ASSERT_EQ(lines.size(), 52u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(Star.size(), 39u);
    EXPECT_EQ(Dash.size(), 39u);
    EXPECT_EQ(lines[25], "[Language]");
    EXPECT_EQ(lines[26], "");  // no line 27: line 28 follows directly
    EXPECT_EQ(lines[38], "DemoDisc=\tDISABLED");
    EXPECT_EQ(lines[39], Dash);
    // The head ends in a blank line, so the first "[Level]" needs none of its own before it.
    EXPECT_EQ(lines.back(), "");
}

TEST(Writer, LanguagesOptionsAndTitleValues) {
    TScript s;
    SetReadDefaults(s);
    // Three languages make the head 52 + 3 = 55 lines and move what follows down by three:
    // LoadCamera goes from index 45 to 48.
    s.Languages.AddLanguage("english.txt", 0);
    s.Languages.AddLanguage("Polski.TXT", 255);
    // An empty file name still gets its line, with the comma and nothing after it.
    s.Languages.AddLanguage("", 7);
    s.LoadSave = false;
    s.TitleOption = false;
    s.PlayAnyLevel = true;
    s.FlyCheat = true;
    s.DemoDisc = true;
    // A negative timeout is written with its sign and is not brought into a range.
    s.InputTimeout = -5;
    s.TitleCamera = TCamera{0.5, -0.25, 1e-5, 1e20, 123456.789, 0, 65535};
    s.TitleLevel = "data\\intro";
    s.TitleTrack = 65535;
    const TLines lines = Build(s);
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[25], "[Language]");
    EXPECT_EQ(lines[26], "File=\t0,english.txt");
    EXPECT_EQ(lines[27], "File=\t255,Polski.TXT");
    EXPECT_EQ(lines[28], "File=\t7,");
    EXPECT_EQ(lines[29], "");
    // The options start at index 26 + 3 + 5 = 34: the lines up to "[Language]", the languages,
    // then a blank, a three-line heading and another blank. Eight lines are taken, from the
    // section name to DemoDisc.
    const TLines options(lines.begin() + 34, lines.begin() + 42);
    EXPECT_EQ(options, (TLines{"[Options]", "LoadSave=\tDISABLED", "Title=\tDISABLED", "PlayAnyLevel=\tENABLED",
                               "InputTimeout=\t-5", "FlyCheat=\tENABLED", "Security=\t$55", "DemoDisc=\tENABLED"}));
    EXPECT_EQ(lines[42], Dash);
    // Exponents have a capital E, no plus sign and no padding zeros: 1E-5 and 1E20, where printf's
    // %g would give 1e-05 and 1e+20.
    EXPECT_EQ(lines[48], "LoadCamera=\t0.5,-0.25,1E-5,1E20,123456.789,0,65535");
    EXPECT_EQ(lines[49], "Level=\tdata\\intro,65535");
}

TEST(Writer, EmptyVersionAndNote) {
    // Nothing is set, so this also pins what a fresh TScript holds: empty extensions, a camera of
    // zeros and track 0.
    TScript s;
    const TLines lines = Build(s);
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[2], ";  Script version ");
    EXPECT_EQ(lines[3], ";  ");
    EXPECT_EQ(lines[12], "Level=\t");  // an empty value still gets its key, "=" and TAB
    EXPECT_EQ(lines[45], "LoadCamera=\t0,0,0,0,0,0,0");
    EXPECT_EQ(lines[46], "Level=\t,0");
}

TEST(Writer, LongNoteIsCutSoLineFourHas255Characters) {
    TScript s;
    std::string note(255, 'n');
    // The letters run through the alphabet so that a cut at the wrong end would show. A note of
    // one repeated letter would look the same either way.
    for (std::size_t i = 0; i < note.size(); ++i) note[i] = static_cast<char>('a' + i % 26);
    s.Note = note;
    s.Version = "12345";
    const TLines lines = Build(s);
    EXPECT_EQ(lines[2], ";  Script version 12345");
    ASSERT_EQ(lines[3].size(), 255u);
    // The prefix ";  " takes 3 of the 255 characters, which leaves 252 for the note. The last 3
    // are dropped.
    EXPECT_EQ(lines[3], ";  " + note.substr(0, 252));
}

TEST(Writer, FreshLevelGivesSevenLines) {
    TScript s;
    SetReadDefaults(s);
    // Seven lines after a head of 52 make 59. Of the check boxes only Horizon is written when off;
    // the others have no line at all, and neither has an empty Legend or Mirror.
    s.Levels.AddLevel(std::make_unique<TLevel>());
    const TLines lines = Build(s);
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(LevelLines(lines), (TLines{"[Level]", "Name=\tLevel", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                                         "Layer1=\t10,10,255,20", "Level=\tdata\\level,0", ""}));
}

// The name becomes part of the test's name, so it must be letters, digits or underscores and
// differ from case to case. `set` is a plain function pointer, which takes a lambda only if it
// captures nothing.
struct OptionalLineCase {
    const char* name;
    void (*set)(TLevel&);
    TLines expected;  // the level block
};

class WriterOptionalLines : public ::testing::TestWithParam<OptionalLineCase> {};

TEST_P(WriterOptionalLines, Written) {
    TScript s;
    auto level = std::make_unique<TLevel>();
    level->Name = "Castle";
    level->FileName = "data\\castle";
    level->Track = 12;
    // The change must be made before the level is moved into the script, since `level` is null
    // afterwards.
    GetParam().set(*level);
    s.Levels.AddLevel(std::move(level));
    EXPECT_EQ(LevelLines(Build(s)), GetParam().expected);
}

// The single changes show that a line appears alone and where it stands among the fixed ones. The
// last case sets everything at once and fixes the order of the optional lines among themselves:
// Mirror and Lightning before LoadCamera; ColAddHorizon, YoungLara and UVRotate between it and
// Layer1.
INSTANTIATE_TEST_SUITE_P(
    Writer, WriterOptionalLines,
    ::testing::Values(
        OptionalLineCase{"Legend", [](TLevel& l) { l.Legend = "Long ago, here"; },
                         {"[Level]", "Name=\tCastle", "Legend=\tLong ago, here", "Horizon=\tDISABLED",
                          "LoadCamera=\t0,0,0,0,0,0,0", "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"HorizonSet", [](TLevel& l) { l.Horizon = true; },
                         {"[Level]", "Name=\tCastle", "Horizon=\tENABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                          "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"Mirror", [](TLevel& l) { l.Mirror = "1,2"; },
                         {"[Level]", "Name=\tCastle", "Horizon=\tDISABLED", "Mirror=\t1,2", "LoadCamera=\t0,0,0,0,0,0,0",
                          "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"Lightning", [](TLevel& l) { l.Lightning = true; },
                         {"[Level]", "Name=\tCastle", "Horizon=\tDISABLED", "Lightning=\tENABLED",
                          "LoadCamera=\t0,0,0,0,0,0,0", "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"ColAddHorizon", [](TLevel& l) { l.ColAddHorizon = true; },
                         {"[Level]", "Name=\tCastle", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                          "ColAddHorizon=\tENABLED", "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"YoungLara", [](TLevel& l) { l.YoungLara = true; },
                         {"[Level]", "Name=\tCastle", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                          "YoungLara=\tENABLED", "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"UVRotate", [](TLevel& l) { l.UVRotate = true; },
                         {"[Level]", "Name=\tCastle", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                          "UVRotate=\tENABLED", "Layer1=\t10,10,255,20", "Level=\tdata\\castle,12", ""}},
        OptionalLineCase{"AllOfThem",
                         [](TLevel& l) {
                             l.Legend = "L";
                             l.Horizon = true;
                             l.Mirror = "M";
                             l.Lightning = true;
                             l.ColAddHorizon = true;
                             l.YoungLara = true;
                             l.UVRotate = true;
                             // The camera and the layer leave their defaults here too, with a
                             // fraction, a negative number and the two ends of the eight-bit
                             // range, 0 and 255.
                             l.LoadCamera = TCamera{1.5, -2, 3, 4, 5, 6, 7};
                             l.Layer1 = TLayer1{0, 128, 255, 1};
                         },
                         {"[Level]", "Name=\tCastle", "Legend=\tL", "Horizon=\tENABLED", "Mirror=\tM",
                          "Lightning=\tENABLED", "LoadCamera=\t1.5,-2,3,4,5,6,7", "ColAddHorizon=\tENABLED",
                          "YoungLara=\tENABLED", "UVRotate=\tENABLED", "Layer1=\t0,128,255,1",
                          "Level=\tdata\\castle,12", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {


}  // namespace

TEST(Writer, ItemsInTheOrderPuzzlesKeysPickupsCombos) {
    TScript s;
    auto l = std::make_unique<TLevel>();
    // The kinds are filled in the reverse of the order they are written in, so the order of adding
    // cannot produce the expected text by chance. The last argument, 1, comes out second in the
    // line: 2,1,Half,x.
    l->PuzzleCombos.Add(Item(2, "Half", "x", 1));
    l->Pickups.Add(Item(9, "Gun", ""));
    l->Keys.Add(Item(4, "Key", "k"));
    l->Puzzles.Add(Item(1, "P1", "a"));
    // Within a kind the order of adding is kept: 1, 255, 3 is not sorted by number.
    l->Puzzles.Add(Item(255, "P2", ""));
    // The comma in the data is written as it stands, without quotes or an escape.
    l->Puzzles.Add(Item(3, "P3", "c,d"));
    s.Levels.AddLevel(std::move(l));
    // A second, fresh level shows that the blank line closes each block and that nothing of the
    // first level's items carries over.
    s.Levels.AddLevel(std::make_unique<TLevel>());
    const TLines levels = LevelLines(Build(s));
    EXPECT_EQ(levels, (TLines{"[Level]", "Name=\tLevel", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                              "Layer1=\t10,10,255,20", "Puzzle=\t1,P1,a", "Puzzle=\t255,P2,", "Puzzle=\t3,P3,c,d",
                              "Key=\t4,Key,k", "Pickup=\t9,Gun,", "PuzzleCombo=\t2,1,Half,x", "Level=\tdata\\level,0",
                              "", "[Level]", "Name=\tLevel", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,0",
                              "Layer1=\t10,10,255,20", "Level=\tdata\\level,0", ""}));
}

TEST(Writer, LargestNumbersInFull) {
    TScript s;
    s.TitleTrack = 65535;
    s.Languages.AddLanguage("a.txt", 255);
    auto l = std::make_unique<TLevel>();
    l->Track = 65535;
    l->LoadCamera.Room = 65535;
    // Eight-bit values have to come out as numbers. Sent to a stream as they are, they would be
    // written as characters.
    l->Layer1 = TLayer1{255, 255, 255, 255};
    l->PuzzleCombos.Add(Item(255, "N", "D", 255));
    l->Keys.Add(Item(255, "K", ""));
    s.Levels.AddLevel(std::move(l));
    const TLines lines = Build(s);
    EXPECT_EQ(lines[26], "File=\t255,a.txt");
    // One language moves the title's Level line from index 46 to 47 and the first level from 52 to
    // 53, which is why LevelLines is not used here.
    EXPECT_EQ(lines[47], "Level=\t,65535");
    const TLines level(lines.begin() + 53, lines.end());
    EXPECT_EQ(level, (TLines{"[Level]", "Name=\tLevel", "Horizon=\tDISABLED", "LoadCamera=\t0,0,0,0,0,0,65535",
                             "Layer1=\t255,255,255,255", "Key=\t255,K,", "PuzzleCombo=\t255,255,N,D",
                             "Level=\tdata\\level,65535", ""}));
}

TEST(Writer, BuildTextReplacesWhatTheListHeld) {
    TScript s;
    SetReadDefaults(s);
    TLines lines = {"old line 1", "old line 2", "[Level]"};
    s.BuildText(lines);
    EXPECT_EQ(lines, ExpectedHead("1.0", "", {}));
    // The list now holds a full head, so a writer that appended would give 104 lines.
    s.BuildText(lines);  // twice on an unchanged model: the same lines
    EXPECT_EQ(lines, ExpectedHead("1.0", "", {}));
}

TEST(Writer, CameraUsesAFullStopWhateverTheCLocale) {
    // Held in an optional so that it can be ended before the test does, which a plain local could
    // not.
    std::optional<CommaLocale> locale(std::in_place);
    // Without such a locale the test would pass while proving nothing, so it is skipped instead.
    if (!locale->Active()) GTEST_SKIP() << "no locale with a comma as decimal separator";
    // Kept in a string of its own because the messages below use it after the locale object is
    // gone.
    const std::string found = locale->Name();
    TScript s;
    // A decimal comma would do more than look wrong: commas also part the camera's values, so 0.5
    // written as 0,5 would read as two of them.
    s.TitleCamera = TCamera{0.5, -1.25, 1e-5, 2.5e20, 3, 4, 5};
    auto l = std::make_unique<TLevel>();
    l->LoadCamera = TCamera{49231.5, -0.001, 0, 0.1, 1.5e-7, 123.456, 28};
    s.Levels.AddLevel(std::move(l));
    const TLines lines = Build(s);
    // Read back under the same locale: the full stop is read too.
    TempDir dir;
    const auto file = dir.File("script.txt");
    SaveLines(file, lines);
    TScript read;
    EXPECT_NO_THROW(read.ReadFromFile(file));
    // Writing and reading are done by now, so the comparisons and their messages run without the
    // comma locale.
    locale.reset();
    EXPECT_EQ(lines[45], "LoadCamera=\t0.5,-1.25,1E-5,2.5E20,3,4,5") << "locale " << found;
    // The first level starts at index 52, and its LoadCamera follows "[Level]", Name and Horizon:
    // 52 + 3 = 55.
    EXPECT_EQ(lines[55], "LoadCamera=\t49231.5,-0.001,0,0.1,1.5E-7,123.456,28") << "locale " << found;
    // Compared as numbers, so a reader that stopped at the full stop and took 0.5 for 0 would fail
    // here even with the text right.
    EXPECT_EQ(read.TitleCamera, s.TitleCamera);
    ASSERT_EQ(read.Levels.Items.Count(), 1u);
    EXPECT_EQ(read.Levels.Items[0].LoadCamera, s.Levels.Items[0].LoadCamera);
}
