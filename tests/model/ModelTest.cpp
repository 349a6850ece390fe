// The script data model: creation state, Reset, level defaults, the lists and
// the short-string cuts.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Errors.h"
#include "TScript.h"
#include "TempDir.h"

namespace {

// Covers just the six options that Reset puts back to their defaults, so the same checks serve a
// new script and one that was filled and then Reset.
void ExpectResetOptions(const TScript& s) {
    EXPECT_TRUE(s.LoadSave);
    EXPECT_TRUE(s.TitleOption);
    EXPECT_FALSE(s.PlayAnyLevel);
    EXPECT_FALSE(s.FlyCheat);
    EXPECT_FALSE(s.DemoDisc);
    EXPECT_EQ(s.InputTimeout, 18000);
}

// Adds what holds for a script that no file was read into and no one has filled: empty texts, a
// zero title camera and track 0. It does not fit a filled script after Reset, because Reset keeps
// those fields.
void ExpectCreationState(const TScript& s) {
    EXPECT_EQ(s.Levels.Items.Count(), 0u);
    EXPECT_EQ(s.Languages.Items.Count(), 0u);
    ExpectResetOptions(s);
    EXPECT_EQ(s.Version, "");  // empty, not "1.0"
    EXPECT_EQ(s.Note, "");
    for (const auto* ext : {&s.PcLevelExt, &s.PcCutExt, &s.PcFmvExt, &s.PsxLevelExt,
                            &s.PsxCutExt, &s.PsxFmvExt})
        EXPECT_EQ(*ext, "");
    EXPECT_EQ(s.TitleLevel, "");
    EXPECT_EQ(s.TitleCamera, TCamera{});
    // Checked by number as well, since the line above compares with whatever TCamera{} holds and
    // would pass even if that default were not zero.
    EXPECT_EQ(s.TitleCamera.Room, 0);
    EXPECT_EQ(s.TitleTrack, 0);
}

}  // namespace

TEST(ScriptModel, CreatedWithoutFileNameIsInResetState) {
    const TScript s;
    ExpectCreationState(s);
}

TEST(ScriptModel, CreatedWithEmptyFileNameIsInResetState) {
    // Passes an empty name explicitly. No EFOpenError comes out, so an empty name counts as
    // nothing to read and not as a file that is missing.
    const TScript s{std::string()};
    ExpectCreationState(s);
}

TEST(ScriptModel, CreatedWithFileNameReadsIt) {
    TempDir dir;
    // The text gives neither a version nor a title track. The "1.0" and 104 expected below
    // therefore come from the read itself, as a script without a file has an empty version and
    // track 0.
    const auto file = dir.Write("s.txt", "[Language]\r\nFile=0,a.txt\r\n[Level]\r\nName=One\r\n");
    const TScript s{file};
    EXPECT_EQ(s.Version, "1.0");
    EXPECT_EQ(s.TitleTrack, 104);
    ASSERT_EQ(s.Languages.Items.Count(), 1u);
    ASSERT_EQ(s.Levels.Items.Count(), 1u);
    EXPECT_EQ(s.Levels.Items[0].Name, "One");
}

TEST(ScriptModel, CreatedWithMissingFilePassesTheErrorOn) {
    TempDir dir;
    const auto file = dir.File("none.txt");
    // The reader's exception leaves the constructor, so a caller never gets a half-filled script
    // from a file that cannot be opened.
    EXPECT_THROW(TScript{file}, EFOpenError);
}

TEST(ScriptModel, ResetKeepsTitleHeaderAndExtensionsAndEmptiesTheLists) {
    TScript s;
    // Each field set here gets a value different from its creation value. A field that Reset
    // cleared by mistake, or an option it forgot, then cannot pass by chance.
    s.TitleCamera = TCamera{1, 2, 3, 4, 5, 6, 7};
    s.TitleLevel = "data\\title";
    s.TitleTrack = 104;
    s.Version = "1.0";
    s.Note = "note";
    s.PcLevelExt = ".RE4";
    s.PcCutExt = ".CUT";
    s.PcFmvExt = ".BIK";
    s.PsxLevelExt = ".PSX";
    s.PsxCutExt = ".PCU";
    s.PsxFmvExt = ".FMV";
    s.LoadSave = false;
    s.TitleOption = false;
    s.PlayAnyLevel = true;
    s.FlyCheat = true;
    s.DemoDisc = true;
    s.InputTimeout = 5;
    s.Languages.AddLanguage("english.txt", 0);
    auto level = std::make_unique<TLevel>();
    // The level owns an item of its own, so emptying the level list has nested records to free
    // too.
    level->Puzzles.Add(std::make_unique<TItem>());
    s.Levels.AddLevel(std::move(level));
    s.Levels.AddLevel(std::make_unique<TLevel>());

    s.Reset();

    EXPECT_EQ(s.Levels.Items.Count(), 0u);
    EXPECT_EQ(s.Languages.Items.Count(), 0u);
    ExpectResetOptions(s);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(s.TitleCamera, (TCamera{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.TitleLevel, "data\\title");
    EXPECT_EQ(s.TitleTrack, 104);
    EXPECT_EQ(s.Version, "1.0");
    EXPECT_EQ(s.Note, "note");
    EXPECT_EQ(s.PcLevelExt, ".RE4");
    EXPECT_EQ(s.PcCutExt, ".CUT");
    EXPECT_EQ(s.PcFmvExt, ".BIK");
    EXPECT_EQ(s.PsxLevelExt, ".PSX");
    EXPECT_EQ(s.PsxCutExt, ".PCU");
    EXPECT_EQ(s.PsxFmvExt, ".FMV");
}

TEST(ScriptModel, NewLevelHoldsTheDefaults) {
    const TLevel l;
    EXPECT_EQ(l.Name, "Level");
    EXPECT_EQ(l.FileName, "data\\level");
    EXPECT_EQ(l.Track, 0);
    EXPECT_EQ(l.Layer1, (TLayer1{10, 10, 255, 20}));
    EXPECT_FALSE(l.Horizon);
    EXPECT_FALSE(l.Lightning);
    EXPECT_FALSE(l.ColAddHorizon);
    EXPECT_FALSE(l.YoungLara);
    EXPECT_FALSE(l.UVRotate);
    EXPECT_EQ(l.LoadCamera, (TCamera{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(l.Legend, "");
    EXPECT_EQ(l.Mirror, "");
    EXPECT_EQ(l.Puzzles.Count(), 0u);
    EXPECT_EQ(l.PuzzleCombos.Count(), 0u);
    EXPECT_EQ(l.Keys.Count(), 0u);
    EXPECT_EQ(l.Pickups.Count(), 0u);
}

TEST(ScriptModel, AddLevelWithNoLevelAppendsNothing) {
    TLevels levels;
    levels.AddLevel(std::make_unique<TLevel>());
    // The address is taken before the null is added. Comparing it afterwards shows that the level
    // already there was neither replaced nor moved, besides the count showing that no empty slot
    // was appended.
    const TLevel* first = &levels.Items[0];
    levels.AddLevel(nullptr);
    ASSERT_EQ(levels.Items.Count(), 1u);
    EXPECT_EQ(&levels.Items[0], first);
}

TEST(ScriptModel, AddLanguageTwiceGivesTwoRecordsInCallOrder) {
    TLanguages languages;
    languages.AddLanguage("english.txt", 3);
    // The same name and number on purpose: duplicates are not merged, and the differing addresses
    // checked below prove two separate records.
    languages.AddLanguage("english.txt", 3);
    languages.AddLanguage("polski.txt", 1);
    ASSERT_EQ(languages.Items.Count(), 3u);
    EXPECT_NE(&languages.Items[0], &languages.Items[1]);
    EXPECT_EQ(languages.Items[0].FileName, "english.txt");
    EXPECT_EQ(languages.Items[0].Number, 3);
    EXPECT_EQ(languages.Items[1].FileName, "english.txt");
    EXPECT_EQ(languages.Items[1].Number, 3);
    EXPECT_EQ(languages.Items[2].FileName, "polski.txt");
    EXPECT_EQ(languages.Items[2].Number, 1);
}

TEST(ScriptModel, ClearEmptiesTheLanguagesAndDoesNothingWhenEmpty) {
    TLanguages languages;
    languages.Clear();
    EXPECT_EQ(languages.Items.Count(), 0u);
    languages.AddLanguage("a.txt", 0);
    languages.AddLanguage("b.txt", 1);
    languages.Clear();
    EXPECT_EQ(languages.Items.Count(), 0u);
    // Adding after Clear shows that the list can be used again and that index 0 is the new record,
    // not one left over.
    languages.AddLanguage("c.txt", 2);
    ASSERT_EQ(languages.Items.Count(), 1u);
    EXPECT_EQ(languages.Items[0].FileName, "c.txt");
}

// Each of these fields has a fixed room, and a longer text is cut there without an error: Mirror
// 10 characters, Data 40, Note 255, the extensions 4 and Version 5.
TEST(ScriptModel, ShortStringsKeepTheirFirstCharacters) {
    TScript s;
    TLevel l;
    TItem item;

    l.Mirror = std::string("ABCDEFGHIJKLMN");  // 14
    EXPECT_EQ(l.Mirror, "ABCDEFGHIJ");

    // The 40 characters that fit are all 'd' and the 10 beyond them are digits, so a cut made even
    // one place too late leaves a digit in the result.
    const std::string data50 = std::string(40, 'd') + "0123456789";
    item.Data = data50;
    EXPECT_EQ(item.Data, std::string(40, 'd'));

    std::string note300(300, 'n');
    // Index 254 holds the last character that fits and 255 the first that does not, so 'L' must
    // stay and 'X' must go.
    note300[254] = 'L';
    note300[255] = 'X';
    s.Note = note300;
    EXPECT_EQ(s.Note.size(), 255u);
    EXPECT_EQ(s.Note, note300.substr(0, 255));

    // The loop goes over pointers so that the assignment reaches the script's own fields and not
    // copies of them.
    for (auto* ext : {&s.PcLevelExt, &s.PcCutExt, &s.PcFmvExt, &s.PsxLevelExt, &s.PsxCutExt,
                      &s.PsxFmvExt}) {
        *ext = std::string(".ABCD");
        EXPECT_EQ(*ext, ".ABC");
    }

    s.Version = std::string("1.2345");
    EXPECT_EQ(s.Version, "1.234");

    // Texts that fit are kept whole, also after a longer one.
    l.Mirror = std::string("ab");
    EXPECT_EQ(l.Mirror, "ab");
    // Five characters fill Version exactly, the edge where nothing may be cut yet.
    s.Version = std::string("12345");
    EXPECT_EQ(s.Version, "12345");
}

TEST(OwnedListTest, AppendGetIndexOfCountAndDeleteHandsBackTheEntry) {
    OwnedList<TItem> list;
    auto a = std::make_unique<TItem>();
    a->Name = "a";
    auto b = std::make_unique<TItem>();
    b->Name = "b";
    auto c = std::make_unique<TItem>();
    c->Name = "c";
    // The unique_ptrs are null once moved into the list, so these plain pointers are what
    // identifies the entries later. They own nothing.
    TItem* pa = a.get();
    TItem* pb = b.get();
    TItem* pc = c.get();
    list.Add(std::move(a));
    list.Add(std::move(b));
    list.Add(std::move(c));
    // A null is not stored, which is why the count below is three and not four.
    list.Add(nullptr);

    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(&list.Get(0), pa);
    EXPECT_EQ(&list[2], pc);
    EXPECT_EQ(list.IndexOf(pb), 1);
    // Never added to the list: IndexOf answers -1 for such an item and does not throw.
    const TItem outside;
    EXPECT_EQ(list.IndexOf(&outside), -1);

    // Delete closes the gap, so c moves from index 1 + 1 to index 1, and ownership of b passes to
    // the caller.
    std::unique_ptr<TItem> taken = list.Delete(1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken.get(), pb);  // the same entry, alive, now the caller's
    EXPECT_EQ(taken->Name, "b");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(&list[0], pa);
    EXPECT_EQ(&list[1], pc);
    EXPECT_EQ(list.IndexOf(pb), -1);
    EXPECT_EQ(list.IndexOf(pc), 1);

    // Two entries are left, so 2 is the first index past the end, the closest one that must be
    // refused.
    EXPECT_THROW(list.Delete(2), std::out_of_range);
    EXPECT_THROW(list.Get(5), std::out_of_range);

    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.Empty());
}

// Items and levels come from a pool: records made, freed and made again in any order keep
// what they hold, and a record stays where it is while others come and go.
TEST(RecordPool, RecordsKeepTheirPlaceAndContentsWhileOthersComeAndGo) {
    // Beside each record, what it was made with: its round and number, kept apart from it.
    struct TMade {
        int round, n;
    };
    // items and itemsMade must stay in step: each push, move and clear is done to both, because
    // the final loops pair them by position. The same holds for levels and levelsMade.
    std::vector<std::unique_ptr<TItem>> items;
    std::vector<TMade> itemsMade;
    std::vector<std::unique_ptr<TLevel>> levels;
    std::vector<TMade> levelsMade;
    // n starts again from 0 in each round, so the round is needed to make the text unique: "item
    // 0/5" and "item 2/5" are different records.
    const auto name = [](const char* kind, TMade made) {
        return std::string(kind) + " " + std::to_string(made.round) + "/" + std::to_string(made.n);
    };
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < 30000; ++n) {
            auto item = std::make_unique<TItem>();
            item->Name = name("item", {round, n});
            // Keeps n modulo 256, for example 47 for 29999. The final loop has to apply the same
            // cast before comparing.
            item->Nr1 = static_cast<std::uint8_t>(n);
            item->Nr2 = static_cast<std::uint8_t>(round);
            items.push_back(std::move(item));
            itemsMade.push_back({round, n});
            // One level to ten items, 3000 a round, so that requests for the two record types are
            // interleaved.
            if (n % 10 == 0) {
                auto level = std::make_unique<TLevel>();
                level->Name = name("level", {round, n});
                level->Track = static_cast<std::uint16_t>(n);
                levels.push_back(std::move(level));
                levelsMade.push_back({round, n});
            }
        }
        // This is item 5 of round 0 in all three rounds, since the first six entries survive each
        // thinning in their order.
        const TItem* kept = items[5].get();
        // Two in three go (the first six stay); one pass, as erasing one by one is quadratic.
        std::vector<std::unique_ptr<TItem>> staying;
        std::vector<TMade> stayingMade;
        // Here n is a position in items, not a record's number. Beside the first six, round 0
        // keeps positions 6, 9, 12 and so on, round 1 keeps 7, 10, 13, so the gaps fall
        // differently each time. Round 0 goes from 30000 items to 10004.
        for (std::size_t n = 0; n < items.size(); ++n)
            if (n < 6 || static_cast<int>(n % 3) == round % 3) {
                staying.push_back(std::move(items[n]));
                stayingMade.push_back(itemsMade[n]);
            }
        // The items not moved out are freed with the old contents here, and the next round makes
        // new records among the gaps they leave.
        items = std::move(staying);
        itemsMade = std::move(stayingMade);
        // Drops the levels of rounds 0 and 1 together. Round 2 then makes its own after a mass
        // release, and those 3000 are what the last loop checks.
        if (round == 1) {
            levels.clear();
            levelsMade.clear();
        }
        EXPECT_EQ(items[5].get(), kept);
        EXPECT_EQ(kept->Name, "item 0/5");
    }
    // Every record still holds exactly what it was made with; a record handed out twice,
    // or one whose contents moved to another, shows here.
    ASSERT_EQ(items.size(), itemsMade.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TMade made = itemsMade[i];
        EXPECT_EQ(items[i]->Name, name("item", made)) << "record " << i;
        EXPECT_EQ(items[i]->Nr1, static_cast<std::uint8_t>(made.n)) << "record " << i;
        EXPECT_EQ(items[i]->Nr2, made.round) << "record " << i;
        // Stops after the first bad record, as one fault could otherwise print thousands of
        // failures.
        if (HasFailure()) break;
    }
    ASSERT_EQ(levels.size(), levelsMade.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i]->Name, name("level", levelsMade[i]));
        // No cast is needed: the largest n given to a level is 29990, which fits in 16 bits.
        EXPECT_EQ(levels[i]->Track, levelsMade[i].n);
        // Horizon and FileName were not set above, so they must hold the creation defaults even
        // where a record's memory was used before.
        EXPECT_EQ(levels[i]->Horizon, false);
        EXPECT_EQ(levels[i]->FileName, "data\\level");
        if (HasFailure()) break;
    }
}

// A copy of a level holds every value and copies of its items, apart from the original: the
// script text written from it is the original's.
TEST(CopyLevel, WritesAsTheOriginalAndSharesNothing) {
    TScript original;
    auto level = std::make_unique<TLevel>();
    level->Name = "Alfa";
    level->FileName = "data\\alfa";
    // 513 is 2 * 256 + 1, so both bytes are nonzero and different, and losing or swapping one
    // would change the text.
    level->Track = 513;
    level->Horizon = level->Lightning = level->ColAddHorizon = level->YoungLara = level->UVRotate = true;
    level->LoadCamera = {1, 2, 3, 4, 5, 6, 7};
    level->Legend = "legenda";
    level->Layer1 = {1, 2, 3, 4};
    level->Mirror = "69,1";
    level->Line = 42;
    // One item in each of the four lists, so a list forgotten by the copy is missing from the
    // written text.
    for (auto* list : {&level->Puzzles, &level->PuzzleCombos, &level->Keys, &level->Pickups}) {
        auto item = std::make_unique<TItem>();
        item->Name = "element";
        item->Nr1 = 3;
        item->Nr2 = 4;
        item->Data = "dane";
        list->Add(std::move(item));
    }
    TScript copied;
    // The copy has to come first: the next line moves level away, and *level would then
    // dereference null.
    copied.Levels.AddLevel(CopyLevel(*level));
    original.Levels.AddLevel(std::move(level));
    TLines a, b;
    original.BuildText(a);
    copied.BuildText(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(copied.Levels.Items[0].Line, 42);  // not written, but named by the file check
    // Changed after copying: had the two levels shared the item, the copy would show the new name
    // too.
    original.Levels.Items[0].Keys[0].Name = "inny";
    EXPECT_EQ(copied.Levels.Items[0].Keys[0].Name, "element");
}
