// Round trips: BuildText -> save -> ReadFromFile -> BuildText gives the same text, with
// the reader keeping what the writer writes (options under the writer's keys, languages in their own case and
// beyond ten lines, levels closed by the next section).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LineList.h"
#include "TScript.h"
#include "ModelBuilders.h"
#include "TempDir.h"

namespace {


// A model rich in everything the text can carry back. `options` sets the five flags
// bit by bit: LoadSave, Title, PlayAnyLevel, FlyCheat, DemoDisc.
void FillRich(TScript& s, unsigned options) {
    s.Version = "1.0";  // what every read gives
    s.Note = "";
    s.InputTimeout = 18000;
    s.PsxLevelExt = ".PSX";
    s.PsxCutExt = ".PCU";
    s.PsxFmvExt = ".STR";
    s.PcLevelExt = ".TR4";
    s.PcCutExt = ".CUT";
    s.PcFmvExt = ".avi";
    // Each flag reads its own bit: 21, which is 1 + 4 + 16, turns on LoadSave, PlayAnyLevel and
    // DemoDisc and leaves the other two off.
    s.LoadSave = options & 1;
    s.TitleOption = options & 2;
    s.PlayAnyLevel = options & 4;
    s.FlyCheat = options & 8;
    s.DemoDisc = options & 16;
    // Fractions, exponents in both directions and a fifteen-digit number, so that a digit lost in
    // writing or reading shows in the second text.
    s.TitleCamera = TCamera{49231.25, -1445, 1e-5, 1e20, -0.001, 123456789012345, 28};
    s.TitleLevel = "data\\tytu\xB3";
    s.TitleTrack = 65535;

    // Fourteen languages, in mixed case, with Polish and French bytes.
    const std::vector<std::string> names = {"English.txt", "POLSKI.TXT", "fran\xE7" "ais.txt", "Deutsch.Txt",
                                            "j\xEAzyk_\x9C\xB9.txt", "a", "B.b", "c.TXT", "d.txt", "e.txt",
                                            "F.txt", "g.TXT", "h.txt", "Last.Txt"};
    // The number is the place in the list except for the fourth language, which takes 255, the
    // largest an eight-bit number holds.
    for (std::size_t i = 0; i < names.size(); ++i)
        s.Languages.AddLanguage(names[i], static_cast<std::uint8_t>(i == 3 ? 255 : i));

    // Some literals are split because a hex escape swallows the hex digits after it: "\xF3d" would
    // be one escape too large for a char, not a letter followed by "d".
    const std::vector<std::string> levelNames = {"Zamek \xA3\xF3" "d\xBC", "\x8C" "wi\xB9tynia", "Level", "",
                                                 "Miasto", "Ko\xF1" "cowy poziom"};
    for (std::size_t n = 0; n < levelNames.size(); ++n) {
        auto l = std::make_unique<TLevel>();
        l->Name = levelNames[n];
        // The level at index 3 has neither a name nor a file name, so empty values must survive
        // the trip too.
        l->FileName = n == 3 ? "" : "data\\poziom" + std::to_string(n);
        l->Track = static_cast<std::uint16_t>(n == 1 ? 65535 : n * 7);
        l->Horizon = n % 2 == 0;
        l->Lightning = n % 3 == 0;
        l->ColAddHorizon = n % 2 == 1;
        l->YoungLara = n == 2 || n == 5;
        l->UVRotate = n >= 4;
        if (n % 2 == 0) l->Legend = "Dawno temu, w zamku \xBF\xF3\xB3tym";
        // The cut grows with the level: "0" at 0, "0,1" at 2 and the whole "0,1,2," with its
        // trailing comma at 5. Level 1 keeps what a fresh level holds.
        if (n != 1) l->Mirror = std::string("0,1,2,").substr(0, n + 1);
        l->LoadCamera = TCamera{0.5 * static_cast<double>(n), -1445.125, 1e-5, 1e20, 2.5e-7,
                                3.14159265358979, static_cast<std::uint16_t>(n * 1000)};
        l->Layer1 = TLayer1{static_cast<std::uint8_t>(n * 40), 0, 255, static_cast<std::uint8_t>(n)};
        // The six levels get 0, 1, 2, 3, 0 and 1 items of each kind, so levels without items stand
        // among levels with them.
        for (std::size_t k = 0; k < n % 4; ++k) {
            // The data after the second comma may hold commas of its own and has to come back
            // whole. The first puzzle's data is empty.
            l->Puzzles.Add(Item(static_cast<int>(k + 1), "Z\xB3oty klucz " + std::to_string(k), k == 0 ? "" : "dane,z,przecinkami"));
            l->Keys.Add(Item(255, "Klucz", "k" + std::to_string(k)));
            l->Pickups.Add(Item(static_cast<int>(k), "Pistolet", ""));
            l->PuzzleCombos.Add(Item(static_cast<int>(k + 2), "Po\xB3owa", std::string(40, 'x'), static_cast<int>(k)));
        }
        s.Levels.AddLevel(std::move(l));
    }
}

class RoundTrip : public ::testing::TestWithParam<unsigned> {
protected:
    TempDir dir;
};

}  // namespace

TEST_P(RoundTrip, BuildSaveReadBuildGivesTheSameText) {
    TScript original;
    FillRich(original, GetParam());
    TLines first;
    original.BuildText(first);

    const auto file = dir.File("script.txt");
    SaveLines(file, first);
    // The bytes on disk are compared before reading, so a fault in saving is not mistaken for one
    // in the reader.
    EXPECT_EQ(TempDir::Read(file), JoinLines(first));
    ASSERT_TRUE(IsScriptFile(file));

    TScript read;
    read.ReadFromFile(file);
    TLines second;
    read.BuildText(second);

    // Equal sizes are required first, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i], first[i]) << "line " << i + 1;

    // Equal texts alone don't prove this: a flag the writer left out would be absent from both.
    // Hence the comparison with the model itself.
    EXPECT_EQ(read.LoadSave, original.LoadSave);
    EXPECT_EQ(read.TitleOption, original.TitleOption);
    EXPECT_EQ(read.PlayAnyLevel, original.PlayAnyLevel);
    EXPECT_EQ(read.FlyCheat, original.FlyCheat);
    EXPECT_EQ(read.DemoDisc, original.DemoDisc);
    ASSERT_EQ(read.Languages.Items.Count(), 14u);
    EXPECT_EQ(read.Languages.Items[0].FileName, "English.txt");
    EXPECT_EQ(read.Languages.Items[3].Number, 255);
    EXPECT_EQ(read.Languages.Items[13].FileName, "Last.Txt");
    ASSERT_EQ(read.Levels.Items.Count(), 6u);
    EXPECT_EQ(read.Levels.Items[0].Name, "Zamek \xA3\xF3" "d\xBC");
    EXPECT_EQ(read.TitleCamera, original.TitleCamera);
    EXPECT_EQ(read.Levels.Items[5].LoadCamera, original.Levels.Items[5].LoadCamera);
}

// The end of the range is exclusive: 0 to 31 are the 32 combinations of five flags.
INSTANTIATE_TEST_SUITE_P(AllOptionFlags, RoundTrip, ::testing::Range(0u, 32u));

TEST(RoundTripFile, NormalisingAReadFileIsStable) {
    TempDir dir;
    // The input mixes key spellings, letter case, stray blanks and line ends, and has an unknown
    // section whose Name must not reach the level before it.
    const auto messy = dir.Write(
        "messy.txt",
        "; a hand-made script\n[Options]\nDemoDisk=ENABLED\nAnyLevel=ENABLED\nLoadSave=DISABLED\n"
        "[pcextensions]\nLevel = .RE4\n[Language]\n\nfile= 0,English.txt\n; comment\nFILE=\t1,Polski.TXT\n"
        "[Title]\nLoadCamera=1.5,2,3,4,5,6,7\nLevel=data\\title,3\n[level]\nname=Zamek\nKey=1,Klucz,abc\n"
        "Puzzle=2,Puzzle\nLoadCamera=1,2,3\nMIRROR=ABCDEFGHIJKLMN\n[Junk]\nName=Nobody\n[Level]\nLayer1=300,1,2\n"
        "Pickup=3,Gun,\tx\r\n");
    TScript s;
    s.ReadFromFile(messy);
    EXPECT_TRUE(s.PlayAnyLevel);
    EXPECT_TRUE(s.DemoDisc);
    EXPECT_FALSE(s.LoadSave);
    TLines first;
    s.BuildText(first);

    const auto normal = dir.File("normal.txt");
    SaveLines(normal, first);
    TScript again;
    again.ReadFromFile(normal);
    TLines second;
    again.BuildText(second);
    // The messy text itself is not compared. What must hold still is the text after one pass
    // through reader and writer.
    EXPECT_EQ(second, first);
    ASSERT_EQ(again.Levels.Items.Count(), 2u);
    EXPECT_EQ(again.Levels.Items[0].Name, "Zamek");
    // Fourteen letters went in and ten come back.
    EXPECT_EQ(again.Levels.Items[0].Mirror, "ABCDEFGHIJ");
    // 300 does not fit in eight bits and comes back as 300 - 256 = 44. The line gave three
    // numbers, and the fourth is expected to be 2, like the third.
    EXPECT_EQ(again.Levels.Items[1].Layer1, (TLayer1{44, 1, 2, 2}));
    EXPECT_EQ(again.Languages.Items[1].FileName, "Polski.TXT");
}
