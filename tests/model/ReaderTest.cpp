// The script reader: IsScriptFile, the profile
// sections, the language list, the level blocks and the failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "TScript.h"
#include "TempDir.h"

using namespace std::string_literals;

namespace {

// Ends each line with CR LF, the last one too: {"[Level]"} becomes "[Level]\r\n" and an empty list
// becomes an empty text. A test that needs a last line without an end, or other line ends, has to
// write its text directly.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// Runs f, which must throw E, and returns the error for a closer look.
template <typename E, typename F>
E Caught(F&& f) {
    // The handler for E stands first because E may itself derive from std::exception; in the other
    // order the general handler would take it. E has to be copyable and constructible from a
    // string literal, as the fallbacks below return E("").
    try {
        f();
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be
        // returned. The caller's checks on the empty error then fail as well, which is only a
        // consequence of this first failure.
        ADD_FAILURE() << "unexpected error: " << e.what();
        return E("");
    }
    ADD_FAILURE() << "no error raised";
    return E("");
}

// Base for the tests that read a whole script. GoogleTest builds a new fixture for each test, so
// each has its own TempDir and no script is shared between tests.
class ReaderFile : public ::testing::Test {
protected:
    TempDir dir;
    // Every call uses the same file name, so a test works with one script at a time. The result is
    // the path to hand to the reader.
    std::string Write(const std::string& text) { return dir.Write("script.txt", text); }
    // The script object comes from the caller, so a test can fill it with other values first and
    // then see which of them the reader replaces.
    void Read(TScript& s, const std::vector<std::string>& lines) { s.ReadFromFile(Write(Join(lines))); }
};

const std::vector<std::string> kLevelsOnlyHead = {"[Level]"};

}  // namespace

// --- IsScriptFile -------------------------------------------------------------------------

struct IsScriptCase {
    // Becomes the last part of the GoogleTest name through the lambda at the end of the list, so
    // it must be unique within its suite and made of letters and digits only.
    const char* name;
    // A std::string and not a char pointer, because one case holds a zero byte in the middle and
    // its length must survive.
    std::string text;
    bool expected;
};

// Needs only a folder and a parameter, so it uses TestWithParam directly. The later parameter
// suites build on ReaderFile and take their parameter in another way.
class IsScriptFileCases : public ::testing::TestWithParam<IsScriptCase> {
protected:
    TempDir dir;
};

TEST_P(IsScriptFileCases, Detects) {
    const auto& c = GetParam();
    EXPECT_EQ(IsScriptFile(dir.Write("s.txt", c.text)), c.expected);
}

// A file counts as a script when all four headers occur, in any order and any letter case, each
// alone on its line. A blank, tab or comment next to a header spoils it, and "[Levels]" is not
// taken for "[Level]". CR LF, lone LF and lone CR all end a line. In the last case the text stops
// at the zero byte, so the "[Level]" behind it is not seen; the s suffix keeps that byte in the
// string.
INSTANTIATE_TEST_SUITE_P(
    Reader, IsScriptFileCases,
    ::testing::Values(
        IsScriptCase{"FourHeadersAnyCase", "[Title]\r\n[options]\r\n[LANGUAGE]\r\n[Level]\r\n", true},
        IsScriptCase{"AnyOrderAmongOtherLines",
                     "; head\r\n[level]\r\nName=x\r\n\r\n[lAnGuAgE]\r\nFile=0,a\r\n[TITLE]\r\nfoo\r\n[Options]",
                     true},
        IsScriptCase{"LoneLfAndLoneCr", "[Title]\n[Options]\r[Language]\r\n[Level]", true},
        IsScriptCase{"LevelMissing", "[Title]\r\n[Options]\r\n[Language]\r\n", false},
        IsScriptCase{"TitleMissing", "[Options]\r\n[Language]\r\n[Level]\r\n[Levels]\r\n", false},
        IsScriptCase{"BlankBeforeHeader", " [Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\n", false},
        IsScriptCase{"BlankAfterHeader", "[Title] \r\n[Options]\r\n[Language]\r\n[Level]\r\n", false},
        IsScriptCase{"TabAfterHeader", "[Title]\r\n[Options]\t\r\n[Language]\r\n[Level]\r\n", false},
        IsScriptCase{"CommentBehindHeader", "[Title]\r\n[Options]\r\n[Language] ; langs\r\n[Level]\r\n", false},
        IsScriptCase{"CommentRightBehindHeader", "[Title]\r\n[Options]\r\n[Language]\r\n[Level];x\r\n", false},
        IsScriptCase{"EmptyFile", "", false},
        IsScriptCase{"NulEndsTheText", "[Title]\r\n[Options]\r\n[Language]\r\n\0[Level]\r\n"s, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent file is an error and not a plain false, so a caller can tell "no script" from "cannot
// be read". The message carries the full path.
TEST(Reader, IsScriptFileOnMissingFileRaisesFileOpenError) {
    TempDir dir;
    const auto file = dir.File("missing.txt");
    const auto e = Caught<EFOpenError>([&] { IsScriptFile(file); });
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + file);
}

// --- Profile sections ---------------------------------------------------------------------

TEST_F(ReaderFile, FileWithoutProfileSectionsGivesTheDefaults) {
    TScript s;
    // These fields start with values other than the defaults. Without that, the test could not
    // tell a reader that stores the defaults from one that leaves the fields alone.
    s.Version = "9.9";
    s.Note = "old note";
    s.InputTimeout = 5;
    s.LoadSave = false;
    s.TitleOption = false;
    s.PlayAnyLevel = true;
    s.FlyCheat = true;
    s.DemoDisc = true;
    // The two keys stand outside any section, so they must have no effect; the expected values
    // below are the defaults and not 7 or 5.
    Read(s, {"; nothing here", "Version=7", "InputTimeout=5"});

    EXPECT_EQ(s.PsxLevelExt, ".PSX");
    EXPECT_EQ(s.PsxCutExt, ".CUT");
    EXPECT_EQ(s.PsxFmvExt, ".FMV");
    EXPECT_EQ(s.PcLevelExt, ".RE4");
    EXPECT_EQ(s.PcCutExt, ".RE4");
    EXPECT_EQ(s.PcFmvExt, ".BIK");
    EXPECT_TRUE(s.LoadSave);
    EXPECT_TRUE(s.TitleOption);
    EXPECT_FALSE(s.PlayAnyLevel);
    EXPECT_FALSE(s.FlyCheat);
    EXPECT_FALSE(s.DemoDisc);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro argument at the commas inside them.
    EXPECT_EQ(s.TitleCamera, (TCamera{49231, -1445, 40383, 47042, -346, 41382, 28}));
    EXPECT_EQ(s.TitleLevel, "data\\title");
    EXPECT_EQ(s.TitleTrack, 104);
    EXPECT_EQ(s.Version, "1.0");
    EXPECT_EQ(s.Note, "");
    EXPECT_EQ(s.InputTimeout, 18000);
    EXPECT_EQ(s.Languages.Items.Count(), 0u);
    EXPECT_EQ(s.Levels.Items.Count(), 0u);
}

TEST_F(ReaderFile, HeaderValuesAndInputTimeoutAreNeverTakenFromTheFile) {
    TScript s;
    // Here the version and note stand in a comment head and InputTimeout in its proper section,
    // yet the results are the same fixed values as for a file without them. Reading a script
    // therefore also discards a version, note or timeout set before.
    Read(s, {";**************************************", ";", ";  Script version 2.5", ";  My note",
             ";", "[Options]", "InputTimeout=\t100", "Security=\t$00"});
    EXPECT_EQ(s.Version, "1.0");
    EXPECT_EQ(s.Note, "");
    EXPECT_EQ(s.InputTimeout, 18000);
}

TEST_F(ReaderFile, ExtensionsAndTitleComeFromTheirSections) {
    TScript s;
    // Profile sections are more lenient than language and level lines: "LEVEL = .XYZ " is accepted
    // with blanks around the equals sign and behind the value, while a level line "Name =X" is not
    // recognised. A tab after the equals sign is dropped, and section and key names match in any
    // case.
    Read(s, {"[PSXExtensions]", "Level=\t.ABCDE", "cut=.PCU", "FMV=", "", "[pcextensions]",
             "LEVEL = .XYZ ", "Cut=\t.C", "FMV=\t.BIK", "", "[Title]", "",
             "LoadCamera=\t0.5,-1,2E3,1e-5,0,7,65537", "Level=\tdata\\intro,65535"});
    EXPECT_EQ(s.PsxLevelExt, ".ABC");  // five characters keep four
    EXPECT_EQ(s.PsxCutExt, ".PCU");
    EXPECT_EQ(s.PsxFmvExt, "");  // present with no value: empty, not the default
    EXPECT_EQ(s.PcLevelExt, ".XYZ");
    EXPECT_EQ(s.PcCutExt, ".C");
    EXPECT_EQ(s.PcFmvExt, ".BIK");
    // 2E3 is read as 2000, and the last field is an integer that keeps its low 16 bits: 65537 -
    // 65536 = 1.
    EXPECT_EQ(s.TitleCamera, (TCamera{0.5, -1, 2000, 1e-5, 0, 7, 1}));
    EXPECT_EQ(s.TitleLevel, "data\\intro");
    // The largest value that fits in 16 bits, so it comes through unchanged.
    EXPECT_EQ(s.TitleTrack, 65535);
}

struct OptionsCase {
    const char* name;
    std::vector<std::string> lines;
    // The cases fill these by position, so the order matters: with nothing in the section the
    // result is true, true, false, false, false.
    bool loadSave, title, playAnyLevel, flyCheat, demoDisc;
};

// ReaderFile already derives from ::testing::Test, so the parameter is mixed in with
// WithParamInterface. TestWithParam would bring in a second Test base.
class OptionsCases : public ReaderFile, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsCases, Read) {
    const auto& c = GetParam();
    // The header is added here, so a case lists only the lines below it, and an empty list means a
    // section with no keys.
    std::vector<std::string> lines = {"[Options]"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    TScript s;
    Read(s, lines);
    EXPECT_EQ(s.LoadSave, c.loadSave);
    EXPECT_EQ(s.TitleOption, c.title);
    EXPECT_EQ(s.PlayAnyLevel, c.playAnyLevel);
    EXPECT_EQ(s.FlyCheat, c.flyCheat);
    EXPECT_EQ(s.DemoDisc, c.demoDisc);
}

// Only the exact word ENABLED gives true. Any other value in the list, "enabled" and an empty one
// included, gives false, while an absent key gives its default; so "LoadSave=" is false although
// LoadSave defaults to true. PlayAnyLevel and DemoDisc have the older spellings AnyLevel and
// DemoDisk, which count only when the newer key is absent. The newer key wins even when empty, and
// whichever of the two comes first in the file.
INSTANTIATE_TEST_SUITE_P(
    Reader, OptionsCases,
    ::testing::Values(
        OptionsCase{"EmptySection", {}, true, true, false, false, false},
        // The mend: the writer's keys are read.
        OptionsCase{"WritersKeysEnabled", {"PlayAnyLevel=ENABLED", "DemoDisc=ENABLED"}, true, true, true, false, true},
        OptionsCase{"WritersKeysWithTab", {"PlayAnyLevel=\tENABLED", "DemoDisc=\tENABLED"}, true, true, true, false, true},
        OptionsCase{"OlderKeysEnabled", {"AnyLevel=ENABLED", "DemoDisk=ENABLED"}, true, true, true, false, true},
        OptionsCase{"NewKeyWinsOverOlder",
                    {"AnyLevel=ENABLED", "PlayAnyLevel=DISABLED", "DemoDisk=ENABLED", "DemoDisc=DISABLED"},
                    true, true, false, false, false},
        OptionsCase{"NewKeyPresentButEmptyWins", {"PlayAnyLevel=", "AnyLevel=ENABLED", "DemoDisc=", "DemoDisk=ENABLED"},
                    true, true, false, false, false},
        OptionsCase{"KeysInAnyCase", {"playanylevel=ENABLED", "DEMODISC=ENABLED", "loadsave=DISABLED"},
                    false, true, true, false, true},
        OptionsCase{"LowerCaseWordIsFalse", {"LoadSave=enabled", "PlayAnyLevel=Enabled"}, false, true, false, false, false},
        OptionsCase{"EmptyValueIsFalse", {"LoadSave=", "Title="}, false, false, false, false, false},
        OptionsCase{"AllDisabled",
                    {"LoadSave=DISABLED", "Title=DISABLED", "PlayAnyLevel=DISABLED", "FlyCheat=DISABLED",
                     "DemoDisc=DISABLED"},
                    false, false, false, false, false},
        OptionsCase{"AllEnabled",
                    {"LoadSave=ENABLED", "Title=ENABLED", "PlayAnyLevel=ENABLED", "FlyCheat=ENABLED",
                     "DemoDisc=ENABLED"},
                    true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Languages ----------------------------------------------------------------------------

struct LanguageCase {
    const char* name;
    std::vector<std::string> lines;  // the whole file
    // Number and file name of each language in file order; an empty list means that no language
    // may be read.
    std::vector<std::pair<int, std::string>> expected;
};

class LanguageCases : public ReaderFile, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageCases, Read) {
    const auto& c = GetParam();
    TScript s;
    Read(s, c.lines);
    // The entries are copied into plain pairs so that one comparison covers count, order, numbers
    // and names together. Iterating the list yields pointers, hence the arrows, while indexing it
    // yields the objects themselves.
    std::vector<std::pair<int, std::string>> got;
    for (const auto& l : s.Languages.Items) got.emplace_back(l->Number, l->FileName);
    EXPECT_EQ(got, c.expected);
}

// Builds a section with the numbers 0 to 11, enough to reach two digits, and closes it with
// another header. With blankFirst an empty line follows the header; it must neither end the list
// nor cost an entry, so both forms share one expected result.
std::vector<std::string> TwelveLanguages(bool blankFirst) {
    std::vector<std::string> lines = {"[Language]"};
    if (blankFirst) lines.emplace_back("");
    for (int i = 0; i < 12; ++i) lines.push_back("File=\t" + std::to_string(i) + ",Lang" + std::to_string(i) + ".txt");
    lines.emplace_back("[Options]");
    return lines;
}

// Mirrors the numbers and names written by TwelveLanguages; a change to one has to be made in the
// other.
std::vector<std::pair<int, std::string>> TwelveExpected() {
    std::vector<std::pair<int, std::string>> v;
    for (int i = 0; i < 12; ++i) v.emplace_back(i, "Lang" + std::to_string(i) + ".txt");
    return v;
}

// Blanks and then a tab after the equals sign are dropped, but a blank behind the comma belongs to
// the file name. Numbers may be hexadecimal with "$", so $10 is 16, and keep their low 8 bits: 300
// - 256 = 44. Without a comma the whole value serves as both number and name, so "File=7" gives 7
// and "7". Reading starts at the first exact "[Language]" line and stops at the next line that
// begins with "[", so a second language section is not read. Bytes above 127 pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Reader, LanguageCases,
    ::testing::Values(
        LanguageCase{"BlankAfterEquals", {"[Language]", "File= 3,english.txt"}, {{3, "english.txt"}}},
        LanguageCase{"TabAndMixedCaseKept", {"[Language]", "File=\t0,English.TXT"}, {{0, "English.TXT"}}},
        LanguageCase{"BlankThenTab", {"[Language]", "File= \t 5,a.txt"}, {{5, "a.txt"}}},
        LanguageCase{"FileNameKeepsLeadingBlank", {"[Language]", "File=1, german.txt"}, {{1, " german.txt"}}},
        LanguageCase{"NumberKeepsLow8Bits", {"[Language]", "File=300,x.txt"}, {{44, "x.txt"}}},
        LanguageCase{"HexNumber", {"[Language]", "File=$10,x.txt"}, {{16, "x.txt"}}},
        LanguageCase{"PolishBytesKept", {"[Language]", "File=2,J\xEAzyk_\xB9\x9C.txt"}, {{2, "J\xEAzyk_\xB9\x9C.txt"}}},
        LanguageCase{"KeyAndHeaderInAnyCase", {"[language]", "file=1,a.txt", "FILE=2,B.TXT"}, {{1, "a.txt"}, {2, "B.TXT"}}},
        LanguageCase{"NoCommaRepeatsTheNumber", {"[Language]", "File=7"}, {{7, "7"}}},
        LanguageCase{"BlankBeforeEqualsIsNoKey", {"[Language]", "File =1,a.txt", " File=2,b.txt"}, {}},
        LanguageCase{"OtherKeysAndCommentsPassedOver",
                     {"[Language]", "; comment", "Foo=bar", "", "File=1,a.txt", "Other", "File=2,b.txt"},
                     {{1, "a.txt"}, {2, "b.txt"}}},
        LanguageCase{"TwelveLinesAllRead", TwelveLanguages(false), TwelveExpected()},
        LanguageCase{"TwelveLinesAfterBlankAllRead", TwelveLanguages(true), TwelveExpected()},
        LanguageCase{"StopsAtNextSectionLine",
                     {"[Language]", "File=1,a.txt", "[Options]", "File=2,b.txt", "[Language]", "File=3,c.txt"},
                     {{1, "a.txt"}}},
        LanguageCase{"StopsAtAnyLineBeginningWithBracket", {"[Language]", "File=1,a.txt", "[x", "File=2,b.txt"}, {{1, "a.txt"}}},
        LanguageCase{"LinesBeforeHeaderNotRead", {"File=9,z.txt", "[Language]", "File=1,a.txt"}, {{1, "a.txt"}}},
        LanguageCase{"HeaderWithBlankIsNoHeader", {"[Language] ", "File=1,a.txt"}, {}},
        LanguageCase{"HeaderOnLastLine", {"[Options]", "LoadSave=ENABLED", "[Language]"}, {}},
        LanguageCase{"NoHeader", {"[Options]", "File=1,a.txt"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderFile, HeaderOnLastLineWithoutLineEndGivesNoLanguage) {
    TScript s;
    // The text is written directly because Join would put a line end behind the header. Here the
    // file ends right at "]", leaving the reader no further line to look at.
    EXPECT_NO_THROW(s.ReadFromFile(Write("[Options]\r\n[Language]")));
    EXPECT_EQ(s.Languages.Items.Count(), 0u);
}

// --- Level blocks -------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    std::vector<std::string> lines;  // after one "[Level]" header
    // Receives the single level that was read. A function, and not a fixed set of expected values,
    // lets each case look at just the fields it is about.
    std::function<void(const TLevel&)> check;
};

class LevelCases : public ReaderFile, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelCases, Read) {
    const auto& c = GetParam();
    // The header is supplied here; a case gives only the lines of its block.
    std::vector<std::string> lines = {"[Level]"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    TScript s;
    Read(s, lines);
    // ASSERT and not EXPECT, because the next line takes element 0 and must not run on an empty
    // list. It also catches a case whose lines wrongly start a second block.
    ASSERT_EQ(s.Levels.Items.Count(), 1u);
    c.check(s.Levels.Items[0]);
}

// Turns an item list into one string such as "[1|0|Gold key|abc]", so a single comparison covers
// count, order and all four fields. The bars make leading and trailing blanks visible. Puzzles,
// keys and pickups have one number and show 0 as the second; combos fill both. An empty list gives
// an empty string.
std::string Items(const OwnedList<TItem>& list) {
    std::string out;
    for (const auto& i : list)
        out += "[" + std::to_string(i->Nr1) + "|" + std::to_string(i->Nr2) + "|" + i->Name + "|" +
               i->Data.str() + "]";
    return out;
}

// Sixty different characters, so a cut at the wrong place or a shifted start would show. The first
// forty, which the data field keeps, run from "0" to "D".
const std::string k60 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";

// After the equals sign, blanks go first and then a tab: " \tCastle" becomes "Castle", but "\t
// Castle" keeps its blank. A missing field falls back on what is there: a short camera repeats its
// last field, and item data becomes the whole value, as in "Puzzle=1,Gold key". A trailing comma
// instead gives empty data. Numbers wrap to their field: 300 is stored as 44 and -1 as 255 in 8
// bits. The Polish name is split into two literals because the "d" would otherwise be read as part
// of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Reader, LevelCases,
    ::testing::Values(
        LevelCase{"NoKeysKeepsDefaults", {},
                  [](const TLevel& l) {
                      // Compared with a new TLevel and not with written-out values, so the case
                      // follows the type if its defaults change.
                      const TLevel d;
                      EXPECT_EQ(l.Name, d.Name);
                      EXPECT_EQ(l.FileName, d.FileName);
                      EXPECT_EQ(l.Track, d.Track);
                      EXPECT_EQ(l.LoadCamera, d.LoadCamera);
                      EXPECT_EQ(l.Layer1, d.Layer1);
                      // Joined with "or", so a single flag that is set fails the check.
                      EXPECT_FALSE(l.Horizon || l.Lightning || l.ColAddHorizon || l.YoungLara || l.UVRotate);
                      EXPECT_EQ(l.Legend, "");
                      EXPECT_EQ(l.Mirror, "");
                      EXPECT_EQ(l.Puzzles.Count() + l.PuzzleCombos.Count() + l.Keys.Count() + l.Pickups.Count(), 0u);
                  }},
        LevelCase{"UnknownKeysAndCommentsPassedOver", {"; Name=X", "Foo=bar", "Junk", "Nam=Y"},
                  [](const TLevel& l) { EXPECT_EQ(l.Name, "Level"); }},
        LevelCase{"NameBlankStripped", {"Name= Castle"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "Castle"); }},
        LevelCase{"NameTabThenBlankKeepsBlank", {"Name=\t Castle"}, [](const TLevel& l) { EXPECT_EQ(l.Name, " Castle"); }},
        LevelCase{"NameBlankThenTabStripped", {"Name= \tCastle"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "Castle"); }},
        LevelCase{"NameKeepsTrailingBlanks", {"Name=Castle  "}, [](const TLevel& l) { EXPECT_EQ(l.Name, "Castle  "); }},
        LevelCase{"NameEndsAtNextEquals", {"Name=A=B"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "A"); }},
        LevelCase{"BlankBeforeEqualsChangesNothing", {"Name =X"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "Level"); }},
        LevelCase{"BlankBeforeKeyChangesNothing", {" Name=X"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "Level"); }},
        LevelCase{"KeyInAnyCaseValueKeepsCase", {"nAmE=Zamek \xA3\xF3" "d\xBC"},
                  [](const TLevel& l) { EXPECT_EQ(l.Name, "Zamek \xA3\xF3" "d\xBC"); }},
        LevelCase{"LineWithoutEqualsIsItsOwnValue", {"Name"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "Name"); }},
        LevelCase{"LaterValueWins", {"Name=A", "Name=B"}, [](const TLevel& l) { EXPECT_EQ(l.Name, "B"); }},
        LevelCase{"HorizonBlankStripped", {"Horizon= ENABLED"}, [](const TLevel& l) { EXPECT_TRUE(l.Horizon); }},
        LevelCase{"HorizonTabStripped", {"Horizon=\tENABLED"}, [](const TLevel& l) { EXPECT_TRUE(l.Horizon); }},
        LevelCase{"HorizonMixedCaseFalse", {"Horizon=Enabled"}, [](const TLevel& l) { EXPECT_FALSE(l.Horizon); }},
        LevelCase{"HorizonTrailingBlankFalse", {"Horizon=ENABLED "}, [](const TLevel& l) { EXPECT_FALSE(l.Horizon); }},
        LevelCase{"OtherFlags", {"Lightning=ENABLED", "ColAddHorizon=\tENABLED", "YoungLara=ENABLED", "UVRotate=ENABLED"},
                  [](const TLevel& l) {
                      // Horizon is not among the lines of this case, so it shows that the other
                      // flag keys do not touch it.
                      EXPECT_FALSE(l.Horizon);
                      EXPECT_TRUE(l.Lightning);
                      EXPECT_TRUE(l.ColAddHorizon);
                      EXPECT_TRUE(l.YoungLara);
                      EXPECT_TRUE(l.UVRotate);
                  }},
        LevelCase{"FlagsDisabledAgain", {"YoungLara=ENABLED", "YoungLara=DISABLED"},
                  [](const TLevel& l) { EXPECT_FALSE(l.YoungLara); }},
        LevelCase{"LevelFileAndTrack", {"Level=data\\city,7"},
                  [](const TLevel& l) {
                      EXPECT_EQ(l.FileName, "data\\city");
                      EXPECT_EQ(l.Track, 7);
                  }},
        LevelCase{"TrackKeepsLow16Bits", {"Level=\tdata\\city,65543"},
                  [](const TLevel& l) {
                      // The track keeps its low 16 bits: 65543 - 65536 = 7. The name in front of
                      // the comma is not affected.
                      EXPECT_EQ(l.FileName, "data\\city");
                      EXPECT_EQ(l.Track, 7);
                  }},
        LevelCase{"ShortCameraRepeatsLastField", {"LoadCamera=1,2,3"},
                  [](const TLevel& l) { EXPECT_EQ(l.LoadCamera, (TCamera{1, 2, 3, 3, 3, 3, 3})); }},
        LevelCase{"FullCamera", {"LoadCamera=\t-1.5,2E3,0.25,1e-5,7,-8,65537"},
                  [](const TLevel& l) { EXPECT_EQ(l.LoadCamera, (TCamera{-1.5, 2000, 0.25, 1e-5, 7, -8, 1})); }},
        LevelCase{"Layer", {"Layer1=300,0,-1,20"}, [](const TLevel& l) { EXPECT_EQ(l.Layer1, (TLayer1{44, 0, 255, 20})); }},
        LevelCase{"LegendKeepsCommas", {"Legend=\tIn the, castle"},
                  [](const TLevel& l) { EXPECT_EQ(l.Legend, "In the, castle"); }},
        LevelCase{"MirrorKeepsTen", {"Mirror=ABCDEFGHIJKLMN"}, [](const TLevel& l) { EXPECT_EQ(l.Mirror, "ABCDEFGHIJ"); }},
        LevelCase{"Puzzle", {"Puzzle=1,Gold key,abc"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|Gold key|abc]"); }},
        LevelCase{"PuzzleOneCommaDataIsWholeValue", {"Puzzle=1,Gold key"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|Gold key|1,Gold key]"); }},
        LevelCase{"PuzzleNoCommaDataIsWholeValue", {"Puzzle=\t4"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[4|0|4|4]"); }},
        LevelCase{"PuzzleNameKeepsLeadingBlank", {"Puzzle=1, Gold key,abc"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0| Gold key|abc]"); }},
        LevelCase{"PuzzleDataBlankThenTabStripped", {"Puzzle=1,Gold key, \tabc"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|Gold key|abc]"); }},
        LevelCase{"PuzzleDataTabThenBlankKeepsBlank", {"Puzzle=1,Gold key,\t abc"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|Gold key| abc]"); }},
        LevelCase{"PuzzleDataKeepsCommasAndTrailingBlank", {"Puzzle=1,n,a,b "},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|n|a,b ]"); }},
        LevelCase{"PuzzleEmptyDataAndLow8Bits", {"Puzzle=257,n,"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|n|]"); }},
        LevelCase{"PuzzleDataKeepsForty", {"Puzzle=1,n," + k60},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.Puzzles), "[1|0|n|" + k60.substr(0, 40) + "]"); }},
        LevelCase{"PuzzleCombo", {"PuzzleCombo=2,1,Half,abc"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.PuzzleCombos), "[2|1|Half|abc]"); }},
        LevelCase{"PuzzleComboDataKeepsForty", {"PuzzleCombo=2,1,Half," + k60},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.PuzzleCombos), "[2|1|Half|" + k60.substr(0, 40) + "]"); }},
        LevelCase{"PuzzleComboTwoCommasDataIsWholeValue", {"PuzzleCombo=2,1,Half"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.PuzzleCombos), "[2|1|Half|2,1,Half]"); }},
        LevelCase{"PuzzleComboNumbersLow8Bits", {"PuzzleCombo=\t 256,-1,N, \tdata"},
                  [](const TLevel& l) { EXPECT_EQ(Items(l.PuzzleCombos), "[0|255|N|data]"); }},
        LevelCase{"KeyAndPickup", {"Key=3,Silver key,d", "Pickup=4,Gun,"},
                  [](const TLevel& l) {
                      EXPECT_EQ(Items(l.Keys), "[3|0|Silver key|d]");
                      // The comma behind "Gun" is present, so the data is empty; without it the
                      // data would have been the whole value "4,Gun".
                      EXPECT_EQ(Items(l.Pickups), "[4|0|Gun|]");
                      EXPECT_EQ(l.Puzzles.Count(), 0u);
                  }},
        LevelCase{"ItemsKeepLineOrder", {"Key=1,a,x", "Puzzle=2,b,y", "key=3,c,z"},
                  [](const TLevel& l) {
                      // Each kind of item goes to its own list, so the puzzle line between the two
                      // keys leaves no trace in the key list, whose order is that of the lines.
                      EXPECT_EQ(Items(l.Puzzles), "[2|0|b|y]");
                      EXPECT_EQ(Items(l.Keys), "[1|0|a|x][3|0|c|z]");
                  }},
        LevelCase{"BlankHeaderDoesNotStartABlock", {"Name=A", " [Level]", "Name=B"},
                  [](const TLevel& l) { EXPECT_EQ(l.Name, "B"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderFile, LevelBlocksInFileOrderAnyHeaderCase) {
    TScript s;
    // The first name stands before any level header and belongs to no level. The last header has
    // nothing below it and still yields a level, with the default name.
    Read(s, {"Name=Before", "[Title]", "[level]", "Name=A", "", "[LEVEL]", "Name=B", "[Level]"});
    ASSERT_EQ(s.Levels.Items.Count(), 3u);
    EXPECT_EQ(s.Levels.Items[0].Name, "A");
    EXPECT_EQ(s.Levels.Items[1].Name, "B");
    EXPECT_EQ(s.Levels.Items[2].Name, "Level");  // a header on the last line
}

TEST_F(ReaderFile, NoLevelHeaderReadsNoLevel) {
    TScript s;
    // "[Levels]" is a different section, and the "Level=" line under "[Title]" is the title's key,
    // so neither creates a level.
    Read(s, {"[Title]", "Name=X", "Level=data\\x,1", "[Levels]", "Name=Y"});
    EXPECT_EQ(s.Levels.Items.Count(), 0u);
}

// The mend: a section header that is not [Level] ends the level; its lines belong to no level.
TEST_F(ReaderFile, TitleSectionAfterTheLevelsDoesNotChangeTheLastLevel) {
    TScript s;
    // The title section comes last and holds keys that also exist in a level block. Were it
    // treated as part of the second level, it would replace that level's name, file, track and
    // camera and add a puzzle.
    Read(s, {"[Language]", "File=0,english.txt", "[Level]", "Name=A", "Level=data\\a,1", "[Level]", "Name=B",
             "Level=data\\b,2", "LoadCamera=1,1,1,1,1,1,1", "", "[Title]", "LoadCamera=1,2,3,4,5,6,7",
             "Level=data\\title,5", "Name=FromTitle", "Puzzle=1,p,d"});
    ASSERT_EQ(s.Levels.Items.Count(), 2u);
    EXPECT_EQ(s.Levels.Items[0].Name, "A");
    EXPECT_EQ(s.Levels.Items[0].FileName, "data\\a");
    const TLevel& last = s.Levels.Items[1];
    EXPECT_EQ(last.Name, "B");
    EXPECT_EQ(last.FileName, "data\\b");
    EXPECT_EQ(last.Track, 2);
    EXPECT_EQ(last.LoadCamera, (TCamera{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(last.Puzzles.Count(), 0u);
    // The title itself still comes from its section.
    EXPECT_EQ(s.TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.TitleLevel, "data\\title");
    EXPECT_EQ(s.TitleTrack, 5);
}

TEST_F(ReaderFile, LinesBetweenAnotherSectionAndTheNextLevelBelongToNoLevel) {
    TScript s;
    // Two lines close a block without opening one: "[Other]" and "[Level] ; a comment", which is
    // no exact header. The keys that follow them are dropped until the next true "[Level]", in any
    // letter case.
    Read(s, {"[Level]", "Name=A", "[Other]", "Name=X", "Puzzle=1,x,y", "Level=data\\x,9", "[Level]", "Name=B",
             "[Level] ; a comment", "Name=Y", "Key=1,k,d", "[level]", "Name=C"});
    ASSERT_EQ(s.Levels.Items.Count(), 3u);
    EXPECT_EQ(s.Levels.Items[0].Name, "A");
    // The default file name: the first level has no "Level=" of its own, and the one under
    // "[Other]" must not reach it.
    EXPECT_EQ(s.Levels.Items[0].FileName, "data\\level");
    EXPECT_EQ(s.Levels.Items[0].Puzzles.Count(), 0u);
    EXPECT_EQ(s.Levels.Items[1].Name, "B");  // a header with a comment ends the block
    EXPECT_EQ(s.Levels.Items[1].Keys.Count(), 0u);
    EXPECT_EQ(s.Levels.Items[2].Name, "C");
}

TEST_F(ReaderFile, ReadingTwiceWithoutResetDoublesTheLists) {
    const auto file = Write(Join({"[Language]", "File=0,english.txt", "File=1,Polski.txt", "[Level]", "Name=A",
                                  "[Level]", "Name=B"}));
    TScript s;
    // The same object reads the file twice. Languages and levels are appended and not replaced, so
    // a caller who wants a fresh script has to empty the lists or use a new object.
    s.ReadFromFile(file);
    s.ReadFromFile(file);
    ASSERT_EQ(s.Languages.Items.Count(), 4u);
    ASSERT_EQ(s.Levels.Items.Count(), 4u);
    // Each pass adds two languages and two levels, so the results of the second pass start at
    // index 2 in both lists.
    EXPECT_EQ(s.Languages.Items[2].FileName, "english.txt");
    EXPECT_EQ(s.Languages.Items[3].FileName, "Polski.txt");
    EXPECT_EQ(s.Levels.Items[2].Name, "A");
    EXPECT_EQ(s.Levels.Items[3].Name, "B");
}

TEST_F(ReaderFile, MissingFileStoresTheProfileDefaultsThenRaisesFileOpenError) {
    TScript s;
    // Values that differ from the defaults, so that the checks after the failed read show which
    // fields were already overwritten when the error was raised.
    s.PcLevelExt = "XXXX";
    s.PsxFmvExt = "YYYY";
    s.LoadSave = false;
    s.PlayAnyLevel = true;
    s.TitleLevel = "other";
    s.TitleTrack = 1;
    s.TitleCamera = TCamera{};
    s.InputTimeout = 3;
    s.Note = "note";
    // One level is put in beforehand to show that a failed read leaves the list as it was.
    s.Levels.AddLevel(std::make_unique<TLevel>());
    const auto file = dir.File("missing.txt");
    const auto e = Caught<EFOpenError>([&] { s.ReadFromFile(file); });
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + file);
    // From here on: a failed read still changes the object. The defaults are stored before the
    // error leaves ReadFromFile, so a caller who wants to keep the old settings must read into a
    // separate object.
    EXPECT_EQ(s.Version, "1.0");
    EXPECT_EQ(s.Note, "");
    EXPECT_EQ(s.PcLevelExt, ".RE4");
    EXPECT_EQ(s.PsxFmvExt, ".FMV");
    EXPECT_TRUE(s.LoadSave);
    EXPECT_FALSE(s.PlayAnyLevel);
    EXPECT_EQ(s.InputTimeout, 18000);
    EXPECT_EQ(s.TitleCamera, (TCamera{49231, -1445, 40383, 47042, -346, 41382, 28}));
    EXPECT_EQ(s.TitleLevel, "data\\title");
    EXPECT_EQ(s.TitleTrack, 104);
    EXPECT_EQ(s.Levels.Items.Count(), 1u);  // appended to, never emptied
}

// --- Failures -----------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    std::vector<std::string> lines;
    std::string message;
    // Counted from 1 over the whole file, with blank lines and headers included.
    int line;
    // How many entries are already stored when the error is raised; they stay in the object.
    std::size_t languages, levels;
};

class FailureCases : public ReaderFile, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureCases, ConversionErrorNamesItsLineAndKeepsWhatWasStored) {
    const auto& c = GetParam();
    TScript s;
    // The error is returned by value, so its message and line can be compared after the handler
    // has ended, next to the state left in s.
    const auto e = Caught<EConvertError>([&] { Read(s, c.lines); });
    EXPECT_EQ(std::string(e.what()), c.message);
    EXPECT_EQ(e.Line(), c.line);
    EXPECT_EQ(s.Languages.Items.Count(), c.languages);
    EXPECT_EQ(s.Levels.Items.Count(), c.levels);
    EXPECT_EQ(s.Version, "1.0");  // earlier steps stay stored
}

// Three lines come first and each block takes four, with "Level=" as its third. The failing line
// of block 3 is therefore 3 + 2 * 4 + 3 = 14, the number expected in the failure list; a change to
// this layout moves it.
std::vector<std::string> FiveBlocksThirdFails() {
    std::vector<std::string> lines = {"[Language]", "File=0,a.txt", ""};
    for (int i = 1; i <= 5; ++i) {
        lines.emplace_back("[Level]");
        lines.push_back("Name=L" + std::to_string(i));
        // The third block gets the track "x", which is no number; the others get their own index
        // as the track.
        lines.push_back(i == 3 ? "Level=data\\l3,x" : "Level=data\\l" + std::to_string(i) + "," + std::to_string(i));
        lines.emplace_back("");
    }
    return lines;
}

// The counts show the order of work. The title is handled before the languages: in
// TitleLevelWithoutComma the language line stands first in the file, yet none is stored. Languages
// come before levels, and a level joins the list only once its block is complete, so CameraField,
// failing in its second block, keeps one. A value without a comma is also used as the number,
// which is why the messages quote whole names. A blank behind a number makes it invalid, though
// one in front is accepted elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Reader, FailureCases,
    ::testing::Values(
        FailureCase{"LevelWithoutComma", {"[Level]", "Name=A", "Level=data\\city"},
                    "'data\\city' is not a valid integer value", 3, 0, 0},
        FailureCase{"TrackWithTrailingBlank", {"[Level]", "Level=data\\city,7 "}, "'7 ' is not a valid integer value", 2, 0, 0},
        FailureCase{"CameraField", {"[Level]", "[Level]", "LoadCamera=1,2,x"},
                    "'x' is not a valid floating point value", 3, 0, 1},
        FailureCase{"CameraRoomWithTrailingBlank", {"[Level]", "LoadCamera=1,2,3,4,5,6,7 "},
                    "'7 ' is not a valid integer value", 2, 0, 0},
        FailureCase{"LayerField", {"[Level]", "Layer1=1,2,b,4"}, "'b' is not a valid integer value", 2, 0, 0},
        FailureCase{"PuzzleNumber", {"[Level]", "Name=A", "Puzzle=x,Name,d"}, "'x' is not a valid integer value", 3, 0, 0},
        FailureCase{"PuzzleComboSecondNumber", {"[Level]", "PuzzleCombo=1,y,N,d"}, "'y' is not a valid integer value", 2, 0, 0},
        FailureCase{"KeyEmptyNumber", {"[Level]", "", "Key= ,n,d"}, "'' is not a valid integer value", 3, 0, 0},
        FailureCase{"LanguageLetters", {"[Language]", "File=abc", "[Level]"}, "'abc' is not a valid integer value", 2, 0, 0},
        FailureCase{"LanguageWithoutComma", {"[Language]", "File=0,a.txt", "", "File=english.txt", "[Level]"},
                    "'english.txt' is not a valid integer value", 4, 1, 0},
        FailureCase{"TitleCamera",
                    {"[Title]", "LoadCamera=1,2,3,4,5,x,7", "Level=data\\title,1", "[Language]", "File=0,a", "[Level]"},
                    "'x' is not a valid floating point value", 2, 0, 0},
        FailureCase{"TitleLevelWithoutComma", {"[Language]", "File=0,a", "[Title]", "", "Level=\tdata\\title", "[Level]"},
                    "'data\\title' is not a valid integer value", 5, 0, 0},
        FailureCase{"ThirdOfFiveBlocks", FiveBlocksThirdFails(), "'x' is not a valid integer value", 14, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderFile, ThirdOfFiveBlocksFailingKeepsTheFirstTwoLevels) {
    TScript s;
    EXPECT_THROW(Read(s, FiveBlocksThirdFails()), EConvertError);
    // Blocks 1 and 2 were finished and stored; the third failed midway and is not kept in part,
    // and blocks 4 and 5 were never reached.
    ASSERT_EQ(s.Levels.Items.Count(), 2u);
    EXPECT_EQ(s.Levels.Items[0].Name, "L1");
    EXPECT_EQ(s.Levels.Items[0].Track, 1);
    EXPECT_EQ(s.Levels.Items[1].Name, "L2");
    EXPECT_EQ(s.Levels.Items[1].FileName, "data\\l2");
}

TEST_F(ReaderFile, TitleCameraFailureLeavesTheWholeTitle) {
    TScript s;
    s.TitleCamera = TCamera{1, 2, 3, 4, 5, 6, 7};
    s.TitleLevel = "old";
    s.TitleTrack = 9;
    // The seventh camera field fails to convert. The camera is handled before the title's level,
    // so the valid "Level=" line below has no effect and all three fields keep their old values.
    EXPECT_THROW(Read(s, {"[Title]", "LoadCamera=1,2,3,4,5,6,x", "Level=data\\new,1"}), EConvertError);
    EXPECT_EQ(s.TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.TitleLevel, "old");
    EXPECT_EQ(s.TitleTrack, 9);
}

TEST_F(ReaderFile, TitleTrackFailureStoresTheTitleLevelFirst) {
    TScript s;
    s.TitleTrack = 9;
    // With no comma, "data\\new" is taken as both name and track. The name is stored before the
    // track is converted, so after the error the new name stands beside the old track 9, and the
    // camera, handled earlier, is new as well.
    EXPECT_THROW(Read(s, {"[Title]", "LoadCamera=1,2,3,4,5,6,7", "Level=data\\new"}), EConvertError);
    EXPECT_EQ(s.TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.TitleLevel, "data\\new");
    EXPECT_EQ(s.TitleTrack, 9);
}

// --- Line numbers ----------------------------------------------------------------------------

// The check of files names the lines the files are named on: a level's "Level=", a
// language's "File=", the title's "Level=". Lines count as the reader splits them (CR LF,
// lone CR, lone LF); comments, blank lines and lines of other sections count too.
TEST_F(ReaderFile, LinesOfTheKeysThatNameFiles) {
    // The line ends are mixed on purpose. CR LF must count as one end and a lone CR or LF as one
    // each; counting them in any other way would shift the numbers expected below.
    const std::string text =
        "; notatka\r\n"               // 1
        "[Language]\n"                // 2
        "File=\t0,english.txt\r"      // 3
        "; File=\t9,not.txt\r\n"      // 4
        "file= 1,polski.txt\r\n"      // 5
        "[Title]\r\n"                 // 6
        "\r\n"                        // 7
        "level=data\\title,104\r\n"   // 8
        "[Options]\r\n"               // 9
        "[Level]\r\n"                 // 10
        "Name=\tA\r\n"                // 11
        "Level=\tdata\\a,1\r\n"       // 12
        "[Level]\r\n"                 // 13
        "Level=\tdata\\old,2\r\n"     // 14: a second key counts, as for the name
        "Legend=\tx\r\n"              // 15
        "LEVEL=\tdata\\b,3\r\n"       // 16
        "[Level]\r\n"                 // 17
        "Name=\tno file\r\n";         // 18: a level without the key
    // Shared by the ways of reading that fill the lists, so they are held to the same numbers. A
    // failed ASSERT leaves only this lambda, and the test goes on with the next way.
    const auto check = [](const TScript& s) {
        ASSERT_EQ(s.Languages.Items.Count(), 2u);
        EXPECT_EQ(s.Languages.Items[0].Line, 3);
        EXPECT_EQ(s.Languages.Items[1].Line, 5);
        EXPECT_EQ(s.TitleLevelLine, 8);
        ASSERT_EQ(s.Levels.Items.Count(), 3u);
        EXPECT_EQ(s.Levels.Items[0].Line, 12);
        EXPECT_EQ(s.Levels.Items[1].Line, 16);
        EXPECT_EQ(s.Levels.Items[1].FileName, "data\\b");
        // 0 stands for "on no line", which cannot clash with a real line as those start at 1.
        EXPECT_EQ(s.Levels.Items[2].Line, 0);
    };
    {
        // The checks sit at the same source lines for both callers, so the trace tells in a
        // failure message which way of reading was in use. It lasts until the end of this block.
        SCOPED_TRACE("ReadFromFile");
        TScript s;
        s.ReadFromFile(Write(text));
        check(s);
    }
    {
        SCOPED_TRACE("ReadFromText");
        TScript s;
        s.ReadFromText(text);
        check(s);
    }
    {
        SCOPED_TRACE("ReadCountingLevels");
        std::vector<int> lines;
        TScript s;
        // The function is called with each level in file order, also for the one without a
        // "Level=" key, which reports 0.
        s.ReadCountingLevels(Write(text), [&](const TLevel& level) { lines.push_back(level.Line); });
        EXPECT_EQ(lines, (std::vector<int>{12, 16, 0}));
        EXPECT_EQ(s.TitleLevelLine, 8);
    }
    // A title without the key takes the default level, named on no line; a new level and
    // a language added by the editor are on none.
    TScript s;
    // A stale number is set first, to show that reading clears it and does not merely leave it
    // unset.
    s.TitleLevelLine = 7;
    Read(s, {"[Title]", "[Language]"});
    EXPECT_EQ(s.TitleLevelLine, 0);
    EXPECT_EQ(TLevel().Line, 0);
    // The language section that was read is empty, so the added entry is the first in the list.
    s.Languages.AddLanguage("x.txt", 1);
    EXPECT_EQ(s.Languages.Items[0].Line, 0);
}
